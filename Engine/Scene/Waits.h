#pragma once

#include "Engine/Foundation/Routine.h"
#include "Engine/Scene/Time.h"

namespace Tavrin::Engine {

// `co_await NextFrame{};`
class NextFrame final : public Wait {
public:
    bool IsOver() const override { return Time::FrameCount() > frame; }

private:
    std::int64_t frame = Time::FrameCount();
};

// Lasts for a time on one of the two clocks, and at least until the next frame.
template <double (*Clock)()>
class TimedWait final : public Wait {
public:
    explicit TimedWait(float seconds) : end(Clock() + seconds) {}

    bool IsOver() const override { return nextFrame.IsOver() && Clock() >= end; }

private:
    NextFrame nextFrame;
    double end;
};

using Seconds = TimedWait<Time::Now>;
using RealSeconds = TimedWait<Time::RealNow>;

} // namespace Tavrin::Engine
