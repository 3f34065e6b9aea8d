/*
 * Draws a text from a `TextLayout` that is kept between calls. The layout is in reference pixels
 * about the centre of the box; position and scale come in only as the glyphs go to the list, so an
 * element that moves or is scaled need not be set again.
 */
#include "Engine/Ui/Text.h"

#include "Engine/Graphics/DistanceField.h"
#include "Engine/Graphics/DrawList.h"
#include "Engine/Graphics/Resources.h"

namespace Tavrin::Engine {
namespace {

// Bold glyphs are struck twice, this many ems to either side.
constexpr float BoldSmear = 0.02f;
// A box that is only being scaled wavers by rounding, which is no reason to set the text again.
constexpr float BoxTolerance = 0.05f;

} // namespace

void Text::Draw(DrawList& list, const Placement& placement, const Rect& clip) const {
    if (content.empty() || placement.scale <= 0.0f)
        return;
    const TextLayout& layout = LayoutIn(placement.ReferenceSize());
    const float em = layout.FontSize() * placement.scale;
    // The field reaches `Spread` to either side of an outline, hence the 2; the span goes from the
    // field's pixels to ems, and from ems to screen pixels.
    const float fieldSpan = em * (2 * DistanceField::Spread / DistanceField::PixelsPerEm);
    const Color own = color * tint;

    const auto strike = [&](Vec2 offset, const auto& colorOf) {
        for (const TextLayout::Glyph& glyph : layout.Glyphs()) {
            const SharedSheet::Glyph& picture = Resources::Sheet().GlyphOf(*glyph.font, glyph.index);
            const Vec2 pen = placement.rect.Centre() + (glyph.pen + offset) * placement.scale;
            list.AddGlyph({pen + picture.box.min * em, pen + picture.box.max * em}, picture.uv, colorOf(glyph),
                          fieldSpan, clip);
        }
    };
    const auto drawPass = [&](Vec2 offset, const auto& colorOf) {
        // In reference pixels like the pens, and from the layout's font size, which may have
        // shrunk below the style's.
        const Vec2 smear{style.bold ? BoldSmear * layout.FontSize() : 0.0f, 0.0f};
        strike(offset - smear, colorOf);
        if (style.bold)
            strike(offset + smear, colorOf);
    };

    // The shadow comes first, to lie beneath the letters, and fades with them: at half the text's
    // alpha it has half its own.
    if (shadow)
        drawPass(shadow->offset,
                 [shade = shadow->color.WithAlpha(shadow->color.a * own.a)](const auto&) { return shade; });
    // A tagged glyph keeps its own hue whatever the tint, but takes the text's alpha so that it
    // fades with the rest.
    drawPass({0, 0}, [own](const TextLayout::Glyph& glyph) { return glyph.color.value_or(own).WithAlpha(own.a); });
}

const TextLayout& Text::LayoutIn(Vec2 box) const {
    // `cache.box` is the box last set for, not the one last asked for, so a slow drift adds up
    // until it passes the tolerance.
    if (content != cache.content || style != cache.style || glm::distance(box, cache.box) > BoxTolerance) {
        cache.content = content;
        cache.style = style;
        cache.box = box;
        cache.layout.Set(content, style, box);
    }
    return cache.layout;
}

} // namespace Tavrin::Engine
