#pragma once

#include "Engine/Foundation/Service.h"

#include <cstdint>

namespace Tavrin::Engine {

// The two clocks, in seconds. Scaled time is the game's own and stands still at a scale of 0; real time never does.
class Time : public Service<Time> {
public:
    static float Delta() { return Get().delta; }
    static float RealDelta() { return Get().realDelta; }
    static double Now() { return Get().now; }
    static double RealNow() { return Get().realNow; }
    static std::int64_t FrameCount() { return Get().frameCount; }

    static float Scale() { return Get().scale; }
    static void SetScale(float value) { Get().scale = value; }

    void BeginFrame(float gameSeconds, float realSeconds) {
        delta = gameSeconds * scale;
        realDelta = realSeconds;
        now += delta;
        realNow += realDelta;
        ++frameCount;
    }

private:
    float scale = 1.0f;
    float delta = 0.0f;
    float realDelta = 0.0f;
    double now = 0.0;
    double realNow = 0.0;
    std::int64_t frameCount = 0;
};

} // namespace Tavrin::Engine
