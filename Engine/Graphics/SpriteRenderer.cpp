/*
 * Keeps a sprite listed in SpriteLayers while its component is enabled, and measures the space it
 * covers.
 */
#include "Engine/Graphics/SpriteRenderer.h"

#include "Engine/Graphics/SpriteLayers.h"
#include "Engine/Scene/SceneObject.h"

namespace Tavrin::Engine {

Vec2 SpriteRenderer::WorldExtents() const {
    const Transform world = Owner().WorldTransform();
    const Vec2 half = sprite ? sprite->size * world.scale * 0.5f : Vec2{0, 0};
    // A 2 by 1 sprite turned a quarter has extents of 0.5 by 1.
    return glm::abs(Rotated({half.x, 0}, world.rotation)) + glm::abs(Rotated({0, half.y}, world.rotation));
}

void SpriteRenderer::OnEnable() {
    SpriteLayers::Get().Add(*this);
}

void SpriteRenderer::OnDisable() {
    SpriteLayers::Get().Remove(*this);
}

} // namespace Tavrin::Engine
