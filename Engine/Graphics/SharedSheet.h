#pragma once

#include "Engine/Graphics/Font.h"
#include "Engine/Graphics/Sprite.h"

#include <map>
#include <optional>
#include <utility>

namespace Tavrin::Engine {

// The one texture for everything that is made at run time: glyphs, generated sprites and the white that flat
// rectangles are drawn with. It is always bound beside the current picture, so using it never costs a draw call.
class SharedSheet {
public:
    struct Glyph {
        Rect box; // In ems from the pen on the baseline. Empty for a blank.
        Rect uv;
    };

    SharedSheet();

    const Texture& GetTexture() const { return texture; }
    const Sprite& Solid() const { return solid; }

    // Stays for good. Throws when the strip that is set aside for sprites is full.
    Sprite AddSprite(const Texture& picture, float pixelsPerUnit);
    // Made on first use. When the sheet is full, all glyphs are forgotten and made again as they are needed.
    const Glyph& GlyphOf(const Font& font, int glyph);

private:
    // Hands out rectangles of a horizontal strip, row by row.
    struct Shelves {
        int bottom;
        Vec2i next;
        int rowHeight = 0;

        std::optional<Vec2i> Take(Vec2i size);
    };

    static constexpr int Side = 1024;
    static constexpr int SpriteStripHeight = 80;

    std::optional<Sprite> Place(const Texture& picture, Shelves& shelves, float pixelsPerUnit);

    Texture texture;
    Shelves spriteShelves{SpriteStripHeight, {0, 0}};
    Shelves glyphShelves{Side, {0, SpriteStripHeight}};
    Sprite solid;
    std::map<std::pair<const Font*, int>, Glyph> glyphs;
};

} // namespace Tavrin::Engine
