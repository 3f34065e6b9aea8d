#pragma once

#include "Engine/Foundation/Service.h"

#include <cstdint>

namespace Tavrin::Engine {

// The two clocks, in seconds. Scaled time is the game's own and stands still at a scale of 0; real time never does.
class Time : public Service<Time> {
public:
    // The time that the current slice brings, on each clock. The interface, which handles a frame's input once, is
    // handed the whole frame's length instead (`UiSystem::Dispatch`).
    static float Delta() { return Get().delta; }
    static float RealDelta() { return Get().realDelta; }
    static double Now() { return Get().now; }
    static double RealNow() { return Get().realNow; }
    // The scene's steps so far: each slice of a long frame counts, so that waiting for the next frame waits a slice.
    static std::int64_t FrameCount() { return Get().frameCount; }
    // Which slice of its frame the scene is in: 0 for the first, and while input and the interface are handled.
    static int Slice() { return Get().slice; }

    static float Scale() { return Get().scale; }
    static void SetScale(float value) { Get().scale = value; }

    // Begins a frame that the scene is stepped through in `slices` equal slices, and its first slice with it, at the
    // scale of this moment. Input, finished requests and the interface are handled at the moment of the first slice,
    // so a routine that a tap starts counts that slice's time in its first step and waits for the second slice.
    void BeginFrame(float gameSeconds, float realSeconds, int slices = 1) {
        sliceSeconds = gameSeconds / static_cast<float>(slices);
        realSliceSeconds = realSeconds / static_cast<float>(slices);
        slice = 0;
        Count();
    }

    // Moves on to the frame's next slice, at the scale that the slices before it left.
    void NextSlice() {
        ++slice;
        Count();
    }

private:
    void Count() {
        delta = sliceSeconds * scale;
        realDelta = realSliceSeconds;
        now += delta;
        realNow += realDelta;
        ++frameCount;
    }

    float scale = 1.0f;
    float delta = 0.0f;
    float realDelta = 0.0f;
    double now = 0.0;
    double realNow = 0.0;
    std::int64_t frameCount = 0;
    int slice = 0;
    float sliceSeconds = 0.0f;
    float realSliceSeconds = 0.0f;
};

} // namespace Tavrin::Engine
