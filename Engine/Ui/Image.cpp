/*
 * Turns a picture's settings into textured quads: one for the plain and filled modes, nine for the
 * sliced one. The rectangle is first fitted to the sprite's proportions if asked, so that the
 * modes work on what remains of it.
 */
#include "Engine/Ui/Image.h"

#include "Engine/Graphics/DrawList.h"
#include "Engine/Graphics/Resources.h"

namespace Tavrin::Engine {
namespace {

// The size at which a sprite's border shows in an interface.
constexpr float ReferencePixelsPerUnit = 100.0f;

// The four lines along each axis that cut a rectangle into nine.
std::array<Vec2, 4> Cuts(const Rect& rect, Vec2 border) {
    return {rect.min, rect.min + border, rect.max - border, rect.max};
}

void DrawSliced(DrawList& list, const Sprite& sprite, const Rect& rect, float scale, Color color, const Rect& clip) {
    // Half the shorter side is the limit, so that opposite borders meet but do not cross: in a box
    // 30 pixels high, a border of 20 is drawn at 15.
    const float border =
        std::min({sprite.border * ReferencePixelsPerUnit * scale, rect.Size().x / 2, rect.Size().y / 2});
    const auto at = Cuts(rect, Vec2(border));
    // The texture is cut by the border's full share of the sprite even where the drawn border was
    // capped, so a capped corner shrinks rather than being cropped.
    const auto uv = Cuts(sprite.uv, sprite.uv.Size() * (sprite.border / sprite.size));
    for (std::size_t y = 0; y < 3; ++y) {
        for (std::size_t x = 0; x < 3; ++x) {
            list.AddRect(*sprite.texture, {{at[x].x, at[y].y}, {at[x + 1].x, at[y + 1].y}},
                         {{uv[x].x, uv[y].y}, {uv[x + 1].x, uv[y + 1].y}}, color, clip, sprite.isOpaque);
        }
    }
}

} // namespace

void Image::Draw(DrawList& list, const Placement& placement, const Rect& clip) const {
    const Sprite& shown = sprite ? *sprite : Resources::Sheet().Solid();
    Rect rect = placement.rect;
    if (keepsAspect && sprite) {
        // The smaller ratio decides: a 100 by 50 sprite in a 200 by 200 box has ratios 2 and 4,
        // and is shown at 200 by 100.
        const Vec2 room = rect.Size() / shown.size;
        rect = Rect::Around(rect.Centre(), shown.size * std::min(room.x, room.y));
    }
    if (mode == Mode::Sliced) {
        DrawSliced(list, shown, rect, placement.scale, color * tint, clip);
        return;
    }
    // The fill narrows the clip and not the quad, so the picture is uncovered from the left
    // without being squeezed.
    const Rect filled{rect.min, rect.At({mode == Mode::Filled ? Clamp01(fillAmount) : 1.0f, 1.0f})};
    list.AddRect(*shown.texture, rect, shown.uv, color * tint, filled.Intersection(clip), shown.isOpaque);
}

} // namespace Tavrin::Engine
