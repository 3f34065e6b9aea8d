/*
 * Keeps an image as one block of bytes, four to a pixel, and leaves PNG writing and decoding to
 * stb. Pixel (x, y) starts at (y * width + x) * 4, so in an image 10 wide, pixel (3, 2) starts at
 * byte 92.
 */
#include "Tools/Atlas/Image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace Tavrin::Atlas {

namespace {
constexpr int Channels = 4;
}

Image::Image(int width, int height) : width(width), height(height), pixels(width * height * Channels) {}

Image Image::Load(const std::string& file) {
    int width = 0;
    int height = 0;
    // The decoder's buffer is freed on every way out, even if making the image throws. Asking for
    // four channels makes its size match the image's, whatever the file holds.
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> decoded(
        stbi_load(file.c_str(), &width, &height, nullptr, Channels), &stbi_image_free);
    if (!decoded)
        throw std::runtime_error("cannot read " + file);

    Image image(width, height);
    std::copy_n(decoded.get(), image.pixels.size(), image.pixels.begin());
    return image;
}

void Image::Save(const std::string& file) const {
    if (!stbi_write_png(file.c_str(), width, height, Channels, pixels.data(), width * Channels))
        throw std::runtime_error("cannot write " + file);
}

// Replaces pixels, alpha included, without blending. Nothing is clipped: a row too long for this
// image would run on into the next one.
void Image::Paste(const Image& other, int x, int y) {
    for (int row = 0; row < other.height; ++row)
        std::copy_n(&other.pixels[row * other.width * Channels], other.width * Channels,
                    &pixels[((y + row) * width + x) * Channels]);
}

} // namespace Tavrin::Atlas
