/*
 * Turns a troop's style, phases and velocity into the pose of its picture. StrideRate tells how
 * fast the walk phase should advance, and PoseOf reads tilt, bob and stretch from that phase.
 * Nothing is stored here, so the caller keeps the phases.
 */
#include "Scripts/Units/MotionStyle.h"

#include <array>

namespace Tavrin::Units {
namespace {

struct Gait {
    float stridePerUnit; // Radians for each unit walked.
    float slowestStride;
    float rock; // Degrees to either side.
    float hop;
};

// In the order of the styles. A hovering troop takes no steps.
constexpr std::array<Gait, 6> Gaits{{
    {.stridePerUnit = 4.5f, .slowestStride = 7.0f, .rock = 8.0f, .hop = 0.09f},
    {.stridePerUnit = 3.0f, .slowestStride = 4.5f, .rock = 5.0f, .hop = 0.14f},
    {.stridePerUnit = 6.0f, .slowestStride = 16.0f, .rock = 12.0f, .hop = 0.04f},
    {},
    {.stridePerUnit = 5.0f, .slowestStride = 9.0f, .rock = 4.0f, .hop = 0.22f},
    {.stridePerUnit = 5.0f, .slowestStride = 10.0f, .rock = 2.5f, .hop = 0.05f},
}};

constexpr float StompSquash = 0.07f;
constexpr float BounceStretch = 0.1f;
constexpr float ProwlLean = 7.0f;
constexpr float HoverLeanPerSpeed = 4.0f;
constexpr float SteepestHoverLean = 12.0f;
constexpr float HoverLift = 0.1f;
constexpr float HoverSway = 0.12f;

// A style that is not in the table walks as a waddle.
const Gait& GaitOf(MotionStyle style) {
    // A negative value becomes a huge index, so one comparison covers both ends.
    const auto index = static_cast<std::size_t>(style);
    return index < Gaits.size() ? Gaits[index] : Gaits.front();
}

} // namespace

float StrideRate(MotionStyle style, float speed) {
    // A waddle at speed 1 would give 4.5 and is raised to 7; at speed 2 it gives 9.
    return std::max(GaitOf(style).stridePerUnit * speed, GaitOf(style).slowestStride);
}

WalkPose PoseOf(MotionStyle style, float walkPhase, float hoverPhase, Engine::Vec2 velocity) {
    // Leans into the movement: a velocity of 2 to the right tilts by -8 degrees, and from 3 on the
    // lean stays at 12.
    if (style == MotionStyle::Hover)
        return {std::clamp(-HoverLeanPerSpeed * velocity.x, -SteepestHoverLean, SteepestHoverLean),
                HoverHeight(hoverPhase)};

    const float swing = std::sin(walkPhase);
    // The absolute value gives two hops a cycle, one for each side of the rock.
    WalkPose pose{GaitOf(style).rock * swing, GaitOf(style).hop * std::abs(swing)};
    // A stomp is flattest, at 0.93, where the hop touches the ground. A bounce stretches and
    // squashes once in each hop. A prowl leans the way it moves, and to the right when it has no
    // sideways speed.
    if (style == MotionStyle::Stomp)
        pose.stretch -= StompSquash * std::abs(std::cos(walkPhase));
    else if (style == MotionStyle::Bounce)
        pose.stretch += BounceStretch * std::sin(2 * walkPhase);
    else if (style == MotionStyle::Prowl)
        pose.tilt += velocity.x < 0.0f ? ProwlLean : -ProwlLean;
    return pose;
}

float HoverHeight(float hoverPhase) {
    // Swings between -0.02 and 0.22.
    return HoverLift + HoverSway * std::sin(hoverPhase);
}

} // namespace Tavrin::Units
