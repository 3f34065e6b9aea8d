/*
 * Draws the enabled renderers from the lowest sorting order to the highest, leaving out those that
 * lie off the screen. The world's origin is projected once and each position is then only scaled
 * and added, which relies on a camera that does not turn.
 */
#include "Engine/Graphics/SpriteLayers.h"

#include "Engine/Graphics/Camera.h"
#include "Engine/Graphics/DrawList.h"
#include "Engine/Platform/Screen.h"
#include "Engine/Scene/SceneObject.h"

namespace Tavrin::Engine {

void SpriteLayers::Draw(const Camera& camera, DrawList& list) {
    const float pixelsPerUnit = camera.PixelsPerUnit();
    const Vec2 origin = camera.WorldToScreen({0, 0});
    const Vec2 halfScreen = Screen::Size() * 0.5f;

    const auto draw = [&](const SpriteRenderer& renderer) {
        const Sprite* sprite = renderer.sprite;
        if (!sprite)
            return;
        const Transform world = renderer.Owner().WorldTransform();
        const Vec2 centre = origin + world.position * pixelsPerUnit;
        const Vec2 half = sprite->size * world.scale * (0.5f * pixelsPerUnit);
        const Vec2 beyondEdge = glm::abs(centre - halfScreen) - halfScreen;
        // The two halves together bound the sprite at any angle, and mirrored scales need the
        // absolute values. With the centre 50 pixels past the edge, halves of 40 and 20 still draw
        // it.
        if (std::max(beyondEdge.x, beyondEdge.y) > std::abs(half.x) + std::abs(half.y))
            return;
        const Vec2 across = Rotated({1, 0}, world.rotation);
        list.AddQuad(*sprite->texture, centre, across * half.x, Vec2{-across.y, across.x} * half.y, sprite->uv,
                     renderer.color);
    };
    for (auto& layer : layers)
        layer.second.ForEach(draw);
}

} // namespace Tavrin::Engine
