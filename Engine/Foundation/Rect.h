#pragma once

#include "Engine/Foundation/Math.h"

namespace Tavrin::Engine {

// An axis-aligned rectangle, given by its lowest and its highest corner.
struct Rect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};

    static Rect Around(Vec2 centre, Vec2 size) { return {centre - size * 0.5f, centre + size * 0.5f}; }

    Vec2 Size() const { return max - min; }
    Vec2 Centre() const { return (min + max) * 0.5f; }
    // The point at the given fractions of the width and the height.
    Vec2 At(Vec2 fractions) const { return min + Size() * fractions; }

    bool IsEmpty() const { return !(min.x < max.x && min.y < max.y); }
    bool Contains(Vec2 point) const {
        return min.x <= point.x && point.x < max.x && min.y <= point.y && point.y < max.y;
    }
    // Whether `inner` lies wholly inside, edges included.
    bool Holds(const Rect& inner) const {
        return min.x <= inner.min.x && min.y <= inner.min.y && inner.max.x <= max.x && inner.max.y <= max.y;
    }
    Rect Intersection(const Rect& other) const { return {glm::max(min, other.min), glm::min(max, other.max)}; }

    bool operator==(const Rect&) const = default;
};

} // namespace Tavrin::Engine
