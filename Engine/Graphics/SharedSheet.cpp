/*
 * Packs pictures made at run time into one texture, split into a strip for sprites at the top and
 * one for glyphs below. Both kinds go through Place, which reserves room on a strip's shelves and
 * copies the pixels in. Sprites keep their room, whereas glyphs are all dropped together when
 * their strip is full.
 */
#include "Engine/Graphics/SharedSheet.h"

#include "Engine/Graphics/DistanceField.h"

#include <stdexcept>

namespace Tavrin::Engine {

// A row is as tall as its tallest entry. With next.x at 1000, a width of 30 does not fit into
// 1024, so a new row starts below the current one.
std::optional<Vec2i> SharedSheet::Shelves::Take(Vec2i size) {
    if (next.x + size.x > Side)
        next = {0, next.y + std::exchange(rowHeight, 0)};
    if (size.x > Side || next.y + size.y > bottom)
        return std::nullopt;
    rowHeight = std::max(rowHeight, size.y);
    return std::exchange(next, {next.x + size.x, next.y});
}

SharedSheet::SharedSheet() : texture{{Side, Side}, std::vector<Pixel>(std::size_t{Side} * Side)} {
    // Its edge is repeated round it, and the sheet has no smaller copies, so filtering reads nothing else.
    solid = AddSprite({{1, 1}, {{255, 255, 255, 255}}}, 1.0f);
    solid.isOpaque = true;
}

Sprite SharedSheet::AddSprite(const Texture& picture, float pixelsPerUnit) {
    if (const auto sprite = Place(picture, spriteShelves, pixelsPerUnit))
        return *sprite;
    throw std::length_error("no room for another generated sprite");
}

// The reference holds only until a later call clears the glyphs, so use or copy it before asking
// for another.
const SharedSheet::Glyph& SharedSheet::GlyphOf(const Font& font, int glyph) {
    if (const auto known = glyphs.find({&font, glyph}); known != glyphs.end())
        return known->second;

    const DistanceField field = DistanceField::Of(font, glyph);
    std::optional<Sprite> placed;
    // A blank has no pixels and takes no room, but is still remembered.
    if (!field.picture.pixels.empty() && !(placed = Place(field.picture, glyphShelves, DistanceField::PixelsPerEm))) {
        glyphs.clear();
        glyphShelves = {Side, {0, SpriteStripHeight}};
        placed = Place(field.picture, glyphShelves, DistanceField::PixelsPerEm);
    }
    Glyph& made = glyphs[{&font, glyph}];
    if (placed)
        made = {{field.topLeft - Vec2{0, placed->size.y}, field.topLeft + Vec2{placed->size.x, 0}}, placed->uv};
    return made;
}

// The picture's edge is repeated once all round, so that filtering never picks up a neighbour.
std::optional<Sprite> SharedSheet::Place(const Texture& picture, Shelves& shelves, float pixelsPerUnit) {
    // Two more each way for the rim: a 10 by 10 picture takes 12 by 12, and its own pixels start
    // one in from the corner. It needs at least one pixel, or the clamps below have no valid
    // range.
    const std::optional<Vec2i> corner = shelves.Take(picture.size + 2);
    if (!corner)
        return std::nullopt;
    const Vec2i origin = *corner + 1;
    for (int y = -1; y <= picture.size.y; ++y) {
        const auto row = static_cast<std::size_t>(std::clamp(y, 0, picture.size.y - 1)) * picture.size.x;
        for (int x = -1; x <= picture.size.x; ++x)
            texture.At(origin.x + x, origin.y + y) = picture.pixels[row + std::clamp(x, 0, picture.size.x - 1)];
    }
    ++texture.revision;
    return Sprite::Cut(texture, origin, picture.size, pixelsPerUnit);
}

} // namespace Tavrin::Engine
