#include "Engine/Graphics/DrawList.h"

#include <algorithm>

namespace Tavrin::Engine {
namespace {

constexpr std::uint8_t FullAlpha = 255;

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
    covers.clear();
}

void DrawList::AddQuad(const Texture& texture, Vec2 centre, Vec2 right, Vec2 up, const Rect& uv, Color color) {
    Add(texture, {centre - right - up, centre + right - up, centre + right + up, centre - right + up}, uv, color,
        SourceOf(texture));
}

void DrawList::AddRect(const Texture& texture, const Rect& rect, const Rect& uv, Color color, const Rect& clip,
                       bool opaqueTexels) {
    AddClipped(texture, rect, uv, color, SourceOf(texture), clip, opaqueTexels);
}

void DrawList::AddGlyph(const Rect& rect, const Rect& uv, Color color, float fieldSpan, const Rect& clip) {
    AddClipped(*sheet, rect, uv, color, fieldSpan, clip);
}

// Cutting the quad itself, rather than setting a scissor, keeps a masked list in the same draw call.
void DrawList::AddClipped(const Texture& texture, const Rect& rect, const Rect& uv, Color color, float source,
                          const Rect& clip, bool opaqueTexels) {
    const Rect shown = rect.Intersection(clip);
    if (shown.IsEmpty())
        return;
    const Vec2 size = shown.Size();
    if (opaqueTexels && Premultiplied(color).a == FullAlpha && size.x * size.y >= LeastCoverArea)
        covers.push_back({shown, quads.size()});
    const Rect shownUv{uv.At((shown.min - rect.min) / rect.Size()), uv.At((shown.max - rect.min) / rect.Size())};
    Add(texture, {shown.min, Vec2{shown.max.x, shown.min.y}, shown.max, Vec2{shown.min.x, shown.max.y}}, shownUv, color,
        source);
}

void DrawList::Add(const Texture& texture, const std::array<Vec2, 4>& corners, const Rect& uv, Color color,
                   float source) {
    Count(batches, &texture != sheet ? &texture : nullptr, quads.size());
    const Pixel tint = Premultiplied(color);
    quads.push_back({{{corners[0], uv.min, tint, source},
                      {corners[1], {uv.max.x, uv.min.y}, tint, source},
                      {corners[2], uv.max, tint, source},
                      {corners[3], {uv.min.x, uv.max.y}, tint, source}}});
}

// An opaque source is blended in as it stands, so a quad inside an opaque rectangle drawn after it changes no pixel.
// A rectangle that is itself hidden goes too: what it would have hidden lies inside the one that hides it.
void DrawList::End(const Rect& frame) {
    if (covers.empty())
        return;
    FindHidden(frame);
    DropHidden();
}

void DrawList::FindHidden(const Rect& frame) {
    hidden.assign(quads.size(), false);
    coversAbove.clear();
    auto above = covers.rbegin();
    for (std::size_t quad = quads.size(); quad-- > 0;) {
        for (; above != covers.rend() && above->quad > quad; ++above) {
            const Rect& cover = above->rect;
            if (std::none_of(coversAbove.begin(), coversAbove.end(), [&](const Rect& r) { return r.Holds(cover); }))
                coversAbove.push_back(cover);
        }
        const Rect bounds = BoundsOf(quads[quad]).Intersection(frame);
        hidden[quad] =
            std::any_of(coversAbove.begin(), coversAbove.end(), [&](const Rect& r) { return r.Holds(bounds); });
    }
}

// Moves the quads that show to the front, and groups them again; fewer quads never need more draw calls.
void DrawList::DropHidden() {
    keptBatches.assign(1, {});
    std::size_t kept = 0;
    for (const Batch& batch : batches) {
        for (std::size_t quad = batch.firstQuad; quad < batch.firstQuad + batch.quadCount; ++quad) {
            if (hidden[quad])
                continue;
            const bool fromPicture = quads[quad][0].source == FromPicture;
            Count(keptBatches, fromPicture ? batch.picture : nullptr, kept);
            quads[kept++] = quads[quad];
        }
    }
    quads.resize(kept);
    batches.swap(keptBatches);
}

// Adds a quad at `quad` to the last call, or starts a new one when that call is full or binds another picture.
void DrawList::Count(std::vector<Batch>& into, const Texture* picture, std::size_t quad) {
    const Batch& last = into.back();
    if (last.quadCount == MaxBatchQuads || (picture && last.picture && last.picture != picture))
        into.push_back({.firstQuad = quad});
    if (picture)
        into.back().picture = picture;
    ++into.back().quadCount;
}

Rect DrawList::BoundsOf(const Quad& quad) {
    Rect bounds{quad[0].position, quad[0].position};
    for (const Vertex& corner : quad) {
        bounds.min = glm::min(bounds.min, corner.position);
        bounds.max = glm::max(bounds.max, corner.position);
    }
    return bounds;
}

} // namespace Tavrin::Engine
