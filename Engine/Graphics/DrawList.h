#pragma once

#include "Engine/Foundation/Color.h"
#include "Engine/Foundation/Rect.h"
#include "Engine/Graphics/Texture.h"

#include <array>
#include <cstddef>
#include <vector>

namespace Tavrin::Engine {

// One frame's picture: textured, tinted quads in screen pixels, back to front, grouped into draw calls. It needs no
// graphics card to be built or read.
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
    // The part of `rect` that lies inside `clip`.
    void AddRect(const Texture& texture, const Rect& rect, const Rect& uv, Color color, const Rect& clip);
    void AddGlyph(const Rect& rect, const Rect& uv, Color color, float fieldSpan, const Rect& clip);

    const Texture& Sheet() const { return *sheet; }
    Color ClearColor() const { return clearColor; }
    const std::vector<Quad>& Quads() const { return quads; }
    const std::vector<Batch>& Batches() const { return batches; }

private:
    float SourceOf(const Texture& texture) const { return &texture == sheet ? FromSheet : FromPicture; }
    void AddClipped(const Texture& texture, const Rect& rect, const Rect& uv, Color color, float source,
                    const Rect& clip);
    void Add(const Texture& texture, const std::array<Vec2, 4>& corners, const Rect& uv, Color color, float source);

    const Texture* sheet = nullptr;
    Color clearColor;
    std::vector<Quad> quads;
    std::vector<Batch> batches;
};

} // namespace Tavrin::Engine
