#pragma once

#include "Engine/Foundation/Event.h"
#include "Engine/Foundation/Rect.h"
#include "Engine/Scene/Component.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tavrin::Engine {

// A shape in world units: a box with rounded corners, which covers both circles and plain boxes.
struct Shape {
    Vec2 centre{0, 0};
    Vec2 halfSize{0, 0};
    float radius = 0.0f;

    // Axis by axis with std::abs and std::max, which compile to arithmetic without jumps: the broad phase calls this
    // for every neighbour of every collider.
    bool Overlaps(const Shape& other) const {
        const float gapX = std::max(std::abs(centre.x - other.centre.x) - halfSize.x - other.halfSize.x, 0.0f);
        const float gapY = std::max(std::abs(centre.y - other.centre.y) - halfSize.y - other.halfSize.y, 0.0f);
        const float reach = radius + other.radius;
        return gapX * gapX + gapY * gapY <= reach * reach;
    }
};

// A trigger shape centred on its object and scaled with it. Nothing is ever pushed apart: colliders only report
// overlaps and answer queries. Configure one with `Circle` or `Box`: `object.Add<Collider>(Collider::Box(size))`.
class Collider final : public Component {
public:
    static constexpr float DefaultRadius = 0.5f;

    static Shape Circle(float radius = DefaultRadius) { return {.radius = radius}; }
    // A box stays aligned with the axes when its object turns.
    static Shape Box(Vec2 size) { return {.halfSize = size * 0.5f}; }

    // Only overlaps that involve a body are reported; give it to whatever moves.
    enum class Kind { Static, Body };

    // `physicsLayer` is a number from 0 to 31 whose meaning is the game's.
    Collider(const Shape& localShape, Kind colliderKind, int physicsLayer = 0)
        : shape(localShape), kind(colliderKind), layer(physicsLayer) {}

    Shape WorldShape() const;
    // The point itself when it lies inside.
    Vec2 ClosestPoint(Vec2 point) const;

    // Raised once, with the other collider, when the two begin to overlap.
    Event<Collider&> OnTriggerEnter;

private:
    friend class Physics;

    void OnEnable() override;
    void OnDisable() override;

    Shape shape;
    Kind kind;
    int layer;
    ListPlace place;
    ListPlace layerPlace;
    // New for every activation, and 0 in between, so that a reused collider inherits no contact and no report.
    std::uint64_t activation = 0;
    // This collider's run in the list of the last step's contacts.
    std::uint32_t firstContact = 0;
    std::uint32_t contactCount = 0;
};

} // namespace Tavrin::Engine
