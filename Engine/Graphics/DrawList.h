#pragma once

#include "Engine/Foundation/Color.h"
#include "Engine/Foundation/Rect.h"
#include "Engine/Graphics/Texture.h"

#include <array>
#include <cstddef>
#include <vector>

namespace Tavrin::Engine {

// One frame's picture: textured, tinted quads in screen pixels, back to front, grouped into draw calls. It needs no
// graphics card to be built or read. A quad that a later opaque rectangle hides wholly is left out when the list is
// ended, so a screen that covers the whole frame costs no more than its own pixels.
class DrawList {
public:
    // Values of `Vertex::source`. Above 0 it means a glyph of the shared sheet, and gives the screen pixels that its
    // distance field spans.
    static constexpr float FromPicture = -1.0f;
    static constexpr float FromSheet = 0.0f;

    struct Vertex {
        Vec2 position;
        Vec2 uv;
        Pixel color;
        float source;
    };
    // Anticlockwise from the bottom-left corner.
    using Quad = std::array<Vertex, 4>;
    // The smallest upright rectangle that holds the quad.
    static Rect BoundsOf(const Quad& quad);

    // A run of quads that need no texture but the shared sheet and this picture.
    struct Batch {
        const Texture* picture = nullptr;
        std::size_t firstQuad = 0;
        std::size_t quadCount = 0;
    };
    // As many as 16-bit indices reach.
    static constexpr std::size_t MaxBatchQuads = 16384;

    void Begin(const Texture& sharedSheet, Color background);

    // A parallelogram, given by its centre and the vectors from there to the middles of its right and top edges.
    void AddQuad(const Texture& texture, Vec2 centre, Vec2 right, Vec2 up, const Rect& uv, Color color);
    // The part of `rect` that lies inside `clip`. `opaqueTexels` says that whatever the rectangle samples of its
    // texture is fully opaque, so that with an opaque colour it hides what lies beneath it.
    void AddRect(const Texture& texture, const Rect& rect, const Rect& uv, Color color, const Rect& clip,
                 bool opaqueTexels = false);
    void AddGlyph(const Rect& rect, const Rect& uv, Color color, float fieldSpan, const Rect& clip);
    // Leaves out every quad that is hidden where it lies inside `frame`, the part of the list that is shown. The pixels
    // of the frame stay exactly as they were.
    void End(const Rect& frame);

    const Texture& Sheet() const { return *sheet; }
    Color ClearColor() const { return clearColor; }
    const std::vector<Quad>& Quads() const { return quads; }
    const std::vector<Batch>& Batches() const { return batches; }

private:
    // An opaque rectangle, and the place of its quad in the list.
    struct Cover {
        Rect rect;
        std::size_t quad;
    };
    // Smaller opaque rectangles hide too little to be worth testing every quad against.
    static constexpr float LeastCoverArea = 64.0f * 64.0f;

    static void Count(std::vector<Batch>& into, const Texture* picture, std::size_t quad);
    void FindHidden(const Rect& frame);
    void DropHidden();

    float SourceOf(const Texture& texture) const { return &texture == sheet ? FromSheet : FromPicture; }
    void AddClipped(const Texture& texture, const Rect& rect, const Rect& uv, Color color, float source,
                    const Rect& clip, bool opaqueTexels = false);
    void Add(const Texture& texture, const std::array<Vec2, 4>& corners, const Rect& uv, Color color, float source);

    const Texture* sheet = nullptr;
    Color clearColor;
    std::vector<Quad> quads;
    std::vector<Batch> batches;
    // Kept from frame to frame, so that ending a list allocates nothing once it has warmed up.
    std::vector<Cover> covers;
    std::vector<Rect> coversAbove;
    std::vector<bool> hidden;
    std::vector<Batch> keptBatches;
};

} // namespace Tavrin::Engine
