/*
 * Sets a text in three stages: `Shape` turns characters into kerned glyphs, `BreakLines` divides
 * them into lines, and `PlaceGlyphs` gives each one its pen. Advances and line widths are in ems,
 * so shrinking to fit repeats only the line breaking and not the shaping. A text that is empty or
 * has no font leaves no glyphs and a size of zero.
 */
#include "Engine/Ui/TextLayout.h"

#include "Engine/Foundation/Strings.h"
#include "Engine/Graphics/Resources.h"

#include <charconv>
#include <limits>

namespace Tavrin::Engine {
namespace {

constexpr float ShrinkStep = 0.97f;
constexpr float SmallestFontSize = 8.0f;

// Takes a colour tag off the front of `text` and applies it. False when there is none.
bool TakeColorTag(std::string_view& text, std::optional<Color>& color) {
    constexpr std::string_view Open = "<color=#";
    constexpr std::string_view Close = "</color>";
    // The index at which the closing `>` must stand: 8 characters and 6 digits put it at 14.
    constexpr std::size_t DigitsEnd = Open.size() + 6;

    if (text.starts_with(Close)) {
        // Goes back to the text's own colour and not to that of an earlier tag, so tags do not
        // nest.
        color.reset();
        text.remove_prefix(Close.size());
        return true;
    }
    unsigned rgb = 0;
    // The length is tested first, as the later tests read up to `DigitsEnd`. Parsing must stop
    // exactly at the `>`, so `12G456` is refused, and the text is left untouched to be shown as it
    // is.
    if (!text.starts_with(Open) || text.size() <= DigitsEnd || text[DigitsEnd] != '>' ||
        std::from_chars(&text[Open.size()], &text[DigitsEnd], rgb, 16).ptr != &text[DigitsEnd])
        return false;
    const auto channel = [rgb](int shift) { return static_cast<float>(rgb >> shift & 0xFF) / 255.0f; };
    color = Color{channel(16), channel(8), channel(0), 1.0f};
    text.remove_prefix(DigitsEnd + 1);
    return true;
}

TextLayout::Glyph GlyphFor(char32_t character, const Font& preferred) {
    // Control characters, line breaks among them, show as a blank.
    const char32_t shown = std::max(character, U' ');
    // Chosen for each character by itself, so one text may mix glyphs of two fonts.
    const Font& font = preferred.GlyphOf(shown) != Font::MissingGlyph ? preferred : Resources::DefaultFont();
    const int index = font.GlyphOf(shown);
    return {.character = character, .font = &font, .index = index, .advance = font.Advance(index)};
}

} // namespace

void TextLayout::Set(std::string_view text, const TextStyle& style, Vec2 box) {
    glyphs.clear();
    size = {0, 0};
    fontSize = style.fontSize;
    if (!style.font || text.empty())
        return;
    Shape(text, style);
    BreakLines(style, box.x);
    // Each step breaks the lines anew, since a smaller font fits more on a line. The size is
    // tested before it is lowered, so the last one may be just under the smallest: 8.1 still goes
    // to about 7.86.
    while (style.shrinksToFit && (size.x > box.x || size.y > box.y) && fontSize > SmallestFontSize) {
        fontSize *= ShrinkStep;
        BreakLines(style, box.x);
    }
    PlaceGlyphs(style, box.x);
}

void TextLayout::Shape(std::string_view text, const TextStyle& style) {
    std::optional<Color> color;
    while (!text.empty()) {
        if (style.colorTags && TakeColorTag(text, color))
            continue;
        Glyph glyph = GlyphFor(Strings::TakeFirst(text), *style.font);
        glyph.color = color;
        // Glyph indices belong to their font, so there is no kerning across a change of font.
        if (!glyphs.empty() && glyphs.back().font == glyph.font)
            glyphs.back().advance += glyph.font->Kerning(glyphs.back().index, glyph.index);
        glyphs.push_back(glyph);
    }
}

void TextLayout::BreakLines(const TextStyle& style, float boxWidth) {
    // In ems, like the advances: a box 140 wide holds 10 at a font size of 14.
    const float widest = style.wraps ? boxWidth / fontSize : std::numeric_limits<float>::infinity();
    lines.clear();
    size.x = 0.0f;
    // `NextLine` takes at least one glyph however narrow the box is, so the loop always moves on.
    for (std::size_t begin = 0; begin < glyphs.size(); begin = lines.back().end) {
        lines.push_back(NextLine(begin, widest));
        size.x = std::max(size.x, lines.back().width * fontSize);
    }
    const float pitch = style.font->LineHeight() * style.lineSpacing;
    // The first line counts one em and each further one a pitch: three lines at a pitch of 1.2
    // make 3.4 ems.
    size.y = (1.0f + (static_cast<float>(lines.size()) - 1.0f) * pitch) * fontSize;
}

// The line break or the blank that ends a line belongs to it, but not to its width. A word that is wider than the box
// is broken where it reaches the edge.
TextLayout::Line TextLayout::NextLine(std::size_t begin, float widest) const {
    std::optional<Line> upToLastBlank;
    float width = 0.0f;
    // With room for 5 and advances of 1, `ab cdef` overflows at `e`: the line goes back to the
    // blank, ends after it with a width of 2, and the next begins at `c`.
    for (std::size_t i = begin; i < glyphs.size(); ++i) {
        if (glyphs[i].character == U'\n')
            return {begin, i + 1, width};
        // Comes before the test of the width, so a blank never overflows a line; it only marks
        // where the line may end.
        if (glyphs[i].character == U' ')
            upToLastBlank = {begin, i + 1, std::min(width, widest)};
        else if (i > begin && width + glyphs[i].advance > widest)
            return upToLastBlank.value_or(Line{begin, i, width});
        width += glyphs[i].advance;
    }
    return {begin, glyphs.size(), width};
}

void TextLayout::PlaceGlyphs(const TextStyle& style, float boxWidth) {
    const float lineHeight = style.font->LineHeight() * fontSize;
    const float pitch = lineHeight * style.lineSpacing;
    const float blockHeight = lineHeight + (static_cast<float>(lines.size()) - 1.0f) * pitch;
    // The share of the unused width that goes to the left of a line: with 40 to spare, a centred
    // line starts 20 in.
    const float slackOnLeft = style.align == TextAlign::Left ? 0.0f : style.align == TextAlign::Center ? 0.5f : 1.0f;

    // With y upwards, the block's top is half its height above the centre, and the first baseline
    // an ascent below that.
    float baseline = blockHeight / 2 - style.font->Ascent() * fontSize;
    for (const Line& line : lines) {
        float x = -boxWidth / 2 + (boxWidth - line.width * fontSize) * slackOnLeft;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            glyphs[i].pen = {x, baseline};
            x += glyphs[i].advance * fontSize;
        }
        baseline -= pitch;
    }
}

} // namespace Tavrin::Engine
