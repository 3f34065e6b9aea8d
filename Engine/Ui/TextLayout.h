#pragma once

#include "Engine/Foundation/Color.h"
#include "Engine/Ui/TextStyle.h"

#include <optional>
#include <string_view>
#include <vector>

namespace Tavrin::Engine {

// A text set in a box: its glyphs, kerned, broken into lines and aligned. Measures are in reference pixels.
class TextLayout {
public:
    struct Glyph {
        char32_t character = 0;
        const Font* font = nullptr;
        int index = 0;
        std::optional<Color> color; // From a colour tag.
        float advance = 0.0f;       // In ems, with the kerning towards the next glyph.
        Vec2 pen{0, 0};             // On the baseline, from the centre of the box.
    };

    // Uses the memory of the last text again.
    void Set(std::string_view text, const TextStyle& style, Vec2 box);

    const std::vector<Glyph>& Glyphs() const { return glyphs; }
    // Smaller than the style's when the text had to shrink.
    float FontSize() const { return fontSize; }
    // The widest line, and the height from the top of the first line's letters to the bottom of the last's.
    Vec2 Size() const { return size; }

private:
    struct Line {
        std::size_t begin;
        std::size_t end;
        float width; // In ems.
    };

    void Shape(std::string_view text, const TextStyle& style);
    void BreakLines(const TextStyle& style, float boxWidth);
    Line NextLine(std::size_t begin, float widest) const;
    void PlaceGlyphs(const TextStyle& style, float boxWidth);

    std::vector<Glyph> glyphs;
    std::vector<Line> lines;
    float fontSize = 0.0f;
    Vec2 size{0, 0};
};

} // namespace Tavrin::Engine
