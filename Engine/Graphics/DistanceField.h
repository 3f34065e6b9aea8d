#pragma once

#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Texture.h"

namespace Tavrin::Engine {

// A glyph stored as the distance to its outline rather than as its coverage, so that one small picture can be drawn
// sharply at any size. Alpha is one half on the outline, and rises inwards by one half over `Spread` pixels.
struct DistanceField {
    static constexpr float PixelsPerEm = 64.0f;
    static constexpr int Spread = 6;

    static DistanceField Of(const Font& font, int glyph);

    Texture picture;    // Empty for a blank.
    Vec2 topLeft{0, 0}; // In ems from the pen on the baseline, with y upwards.
};

} // namespace Tavrin::Engine
