#pragma once

#include "Engine/Foundation/Rect.h"
#include "Engine/Graphics/Texture.h"

namespace Tavrin::Engine {

// A rectangle of a texture, with its pivot at the centre. Sprites come from `Resources` and last as long as the app.
struct Sprite {
    // `topLeft` and `size` are in the texture's pixels.
    static Sprite Cut(const Texture& texture, Vec2i topLeft, Vec2i size, float pixelsPerUnit) {
        const Vec2 whole = texture.size;
        const Vec2 bottomLeft = topLeft + Vec2i{0, size.y};
        const Vec2 topRight = topLeft + Vec2i{size.x, 0};
        return {&texture, {bottomLeft / whole, topRight / whole}, Vec2(size) / pixelsPerUnit};
    }

    const Texture* texture = nullptr;
    Rect uv;             // Texture coordinates of the bottom-left and the top-right corner.
    Vec2 size{0, 0};     // In world units.
    float border = 0.0f; // The rim that keeps its size when nine-sliced, in world units.
    // Fully opaque wherever filtering may read, also beyond its edge and in smaller copies of its texture.
    bool isOpaque = false;
};

} // namespace Tavrin::Engine
