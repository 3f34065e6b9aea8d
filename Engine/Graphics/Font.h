#pragma once

#include "Engine/Foundation/Math.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tavrin::Engine {

// A TrueType font. Its measures are in ems, so multiplying by a font size gives pixels.
class Font {
public:
    // A glyph's coverage, top row first.
    struct Bitmap {
        Vec2i size{0, 0};
        Vec2i topLeft{0, 0}; // From the pen on the baseline, with y downwards.
        std::vector<std::uint8_t> coverage;
    };

    static constexpr int MissingGlyph = 0;

    // Nothing when the data is damaged.
    static std::unique_ptr<Font> FromTrueType(std::string data);

    explicit Font(std::string data);
    ~Font();

    float Ascent() const { return ascent; }
    float LineHeight() const { return lineHeight; }

    int GlyphOf(char32_t character) const;
    float Advance(int glyph) const;
    float Kerning(int leftGlyph, int rightGlyph) const;
    Bitmap Rasterize(int glyph, float pixelsPerEm) const;

private:
    struct Face;

    std::string bytes;
    std::unique_ptr<Face> face;
    float emsPerUnit = 0.0f;
    float ascent = 0.0f;
    float lineHeight = 0.0f;
};

} // namespace Tavrin::Engine
