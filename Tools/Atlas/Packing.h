#pragma once

#include "Tools/Atlas/Image.h"

#include <string>
#include <vector>

namespace Tavrin::Atlas {

// One picture of the table: its pixels, what the game needs to cut it out, and the corner that packing gives it.
struct Picture {
    std::string name;
    Image image;
    float pixelsPerUnit = 0.0f;
    int border = 0;
    int x = 0;
    int y = 0;
};

// Gives each picture its place, in rows and in the order given, and returns them on one texture with power-of-two
// sides. Throws when they do not fit the largest texture that the game allows itself.
Image Pack(std::vector<Picture>& pictures);

} // namespace Tavrin::Atlas
