#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tavrin::Atlas {

// RGBA pixels with straight alpha, row by row from the top. A file that cannot be read or written throws.
class Image {
public:
    // A transparent image.
    Image(int width, int height);

    static Image Load(const std::string& file);
    void Save(const std::string& file) const;

    // Copies `other`, which must fit, with its top-left corner at (x, y).
    void Paste(const Image& other, int x, int y);

    int Width() const { return width; }
    int Height() const { return height; }

private:
    int width;
    int height;
    std::vector<std::uint8_t> pixels;
};

} // namespace Tavrin::Atlas
