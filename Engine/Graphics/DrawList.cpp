#include "Engine/Graphics/DrawList.h"

namespace Tavrin::Engine {
namespace {

Pixel Premultiplied(Color color) {
    const float alpha = 255.0f * Clamp01(color.a);
    const auto weigh = [alpha](float channel) { return static_cast<std::uint8_t>(Clamp01(channel) * alpha); };
    return {weigh(color.r), weigh(color.g), weigh(color.b), static_cast<std::uint8_t>(alpha)};
}

} // namespace

void DrawList::Begin(const Texture& sharedSheet, Color background) {
    sheet = &sharedSheet;
    clearColor = background;
    quads.clear();
    batches.assign(1, {});
}

void DrawList::AddQuad(const Texture& texture, Vec2 centre, Vec2 right, Vec2 up, const Rect& uv, Color color) {
    Add(texture, {centre - right - up, centre + right - up, centre + right + up, centre - right + up}, uv, color,
        SourceOf(texture));
}

void DrawList::AddRect(const Texture& texture, const Rect& rect, const Rect& uv, Color color, const Rect& clip) {
    AddClipped(texture, rect, uv, color, SourceOf(texture), clip);
}

void DrawList::AddGlyph(const Rect& rect, const Rect& uv, Color color, float fieldSpan, const Rect& clip) {
    AddClipped(*sheet, rect, uv, color, fieldSpan, clip);
}

// Cutting the quad itself, rather than setting a scissor, keeps a masked list in the same draw call.
void DrawList::AddClipped(const Texture& texture, const Rect& rect, const Rect& uv, Color color, float source,
                          const Rect& clip) {
    const Rect shown = rect.Intersection(clip);
    if (shown.IsEmpty())
        return;
    const Rect shownUv{uv.At((shown.min - rect.min) / rect.Size()), uv.At((shown.max - rect.min) / rect.Size())};
    Add(texture, {shown.min, Vec2{shown.max.x, shown.min.y}, shown.max, Vec2{shown.min.x, shown.max.y}}, shownUv, color,
        source);
}

void DrawList::Add(const Texture& texture, const std::array<Vec2, 4>& corners, const Rect& uv, Color color,
                   float source) {
    const bool needsPicture = &texture != sheet;
    const Batch& last = batches.back();
    if (last.quadCount == MaxBatchQuads || (needsPicture && last.picture && last.picture != &texture))
        batches.push_back({.firstQuad = quads.size()});
    if (needsPicture)
        batches.back().picture = &texture;
    ++batches.back().quadCount;

    const Pixel tint = Premultiplied(color);
    quads.push_back({{{corners[0], uv.min, tint, source},
                      {corners[1], {uv.max.x, uv.min.y}, tint, source},
                      {corners[2], uv.max, tint, source},
                      {corners[3], {uv.min.x, uv.max.y}, tint, source}}});
}

} // namespace Tavrin::Engine
