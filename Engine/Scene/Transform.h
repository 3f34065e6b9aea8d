#pragma once

#include "Engine/Foundation/Math.h"

namespace Tavrin::Engine {

// A place, a turn in degrees anticlockwise, and a scale.
struct Transform {
    Vec2 position{0, 0};
    float rotation = 0.0f;
    Vec2 scale{1, 1};

    // Where something ends up that is placed at `local` inside this.
    Transform Apply(const Transform& local) const {
        return {position + Rotated(local.position * scale, rotation), rotation + local.rotation, scale * local.scale};
    }
};

} // namespace Tavrin::Engine
