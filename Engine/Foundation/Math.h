#pragma once

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tavrin::Engine {

using Vec2 = glm::vec2;
using Vec2i = glm::ivec2;

constexpr float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}
constexpr float Lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

constexpr float Radians(float degrees) {
    return degrees * (std::numbers::pi_v<float> / 180.0f);
}
constexpr float Degrees(float radians) {
    return radians * (180.0f / std::numbers::pi_v<float>);
}

// Halves go to the even neighbour. The value must fit an int.
inline int RoundToInt(float value) {
    return static_cast<int>(std::nearbyint(value));
}

// The unit vector along `vector`, or zero when it is too short to have a direction.
inline Vec2 Normalized(Vec2 vector) {
    const float length = glm::length(vector);
    return length > 1e-5f ? vector / length : Vec2{0, 0};
}

// Angles are in degrees, anticlockwise from the x axis.
inline Vec2 DirectionAt(float degrees) {
    return {std::cos(Radians(degrees)), std::sin(Radians(degrees))};
}
inline float AngleOf(Vec2 direction) {
    return Degrees(std::atan2(direction.y, direction.x));
}

inline Vec2 Rotated(Vec2 vector, float degrees) {
    if (degrees == 0.0f)
        return vector;
    const Vec2 turn = DirectionAt(degrees);
    return {vector.x * turn.x - vector.y * turn.y, vector.x * turn.y + vector.y * turn.x};
}

} // namespace Tavrin::Engine
