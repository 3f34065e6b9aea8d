/*
 * Turns a collider's local shape into world units, and enters it into Physics while it is enabled.
 */
#include "Engine/Physics/Collider.h"

#include "Engine/Physics/Physics.h"
#include "Engine/Scene/SceneObject.h"

namespace Tavrin::Engine {

Shape Collider::WorldShape() const {
    const Transform world = Owner().WorldTransform();
    const Vec2 scale = glm::abs(world.scale);
    // The larger scale keeps corners round: a radius of 0.5 scaled by {2, -3} becomes 1.5.
    return {world.position, shape.halfSize * scale, shape.radius * std::max(scale.x, scale.y)};
}

Vec2 Collider::ClosestPoint(Vec2 point) const {
    const Shape world = WorldShape();
    const Vec2 onCore = glm::clamp(point, world.centre - world.halfSize, world.centre + world.halfSize);
    const float distance = glm::distance(point, onCore);
    // A point on the core has distance 0 and returns early, so nothing is divided by zero.
    return distance <= world.radius ? point : onCore + (point - onCore) * (world.radius / distance);
}

void Collider::OnEnable() {
    Physics::Get().Add(*this);
}

void Collider::OnDisable() {
    Physics::Get().Remove(*this);
}

} // namespace Tavrin::Engine
