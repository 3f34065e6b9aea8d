#pragma once

#include "Engine/Foundation/Math.h"

namespace Tavrin::Units {

// The character of a troop's walk.
enum class MotionStyle { Waddle, Stomp, Skitter, Hover, Bounce, Prowl };

// How a walking troop's picture is held in one frame.
struct WalkPose {
    float tilt = 0.0f;    // Degrees anticlockwise.
    float bob = 0.0f;     // Upwards.
    float stretch = 1.0f; // Of the height.
};

// Radians of the walk cycle a second. Each style has a floor that keeps a slow troop lively.
float StrideRate(MotionStyle style, float speed);
WalkPose PoseOf(MotionStyle style, float walkPhase, float hoverPhase, Engine::Vec2 velocity);
float HoverHeight(float hoverPhase);

// A jolt such as a lunge or a recoil, as `t` goes from 0 to 1: out to 1 in the first quarter, and back over the rest.
constexpr float Jolt(float t) {
    return t < 0.25f ? 4.0f * t : 1.0f - (t - 0.25f) / 0.75f;
}

} // namespace Tavrin::Units
