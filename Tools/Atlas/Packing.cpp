#include "Tools/Atlas/Packing.h"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace Tavrin::Atlas {

namespace {

constexpr int MaxWidth = 2048;
constexpr int MaxHeight = 1024;

// One texel of the fourth mip level, the smallest that the game draws. Pictures start on multiples of it and stay that
// far apart, so that none bleeds into its neighbour.
constexpr int Gutter = 16;

int AlignedToGutter(int pixels) {
    return (pixels + Gutter - 1) / Gutter * Gutter;
}

int PowerOfTwoAtLeast(int pixels) {
    return static_cast<int>(std::bit_ceil(static_cast<unsigned>(pixels)));
}

} // namespace

Image Pack(std::vector<Picture>& pictures) {
    // A picture with a texture to itself may fill it.
    const int margin = pictures.size() > 1 ? Gutter : 0;
    int x = margin;
    int y = margin;
    int right = 0;
    int bottom = 0;
    for (Picture& picture : pictures) {
        const int width = AlignedToGutter(picture.image.Width()) + margin;
        const int height = AlignedToGutter(picture.image.Height()) + margin;
        if (x + width > MaxWidth) {
            x = margin;
            y = bottom;
        }
        picture.x = x;
        picture.y = y;
        x += width;
        right = std::max(right, x);
        bottom = std::max(bottom, y + height);
        if (right > MaxWidth || bottom > MaxHeight)
            throw std::runtime_error("no room on its texture for " + picture.name);
    }

    Image texture(PowerOfTwoAtLeast(right), PowerOfTwoAtLeast(bottom));
    for (const Picture& picture : pictures)
        texture.Paste(picture.image, picture.x, picture.y);
    return texture;
}

} // namespace Tavrin::Atlas
