#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

namespace Tavrin::Server {

using Time = std::chrono::sys_time<std::chrono::milliseconds>;

// Where the rules get the time from, so that tests can step it. It is called from several threads.
using Clock = std::function<Time()>;

inline Time SystemTime() {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

// The steady clock, in the same type: only the time between two readings means anything.
inline Time SteadyTime() {
    return Time(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()));
}

// The latest moment that has surely come, of a reading of the wall clock and one of the steady clock carried on from
// the wall clock's reading at the start. Stored things lapse by it: a wall clock stepped ahead ends nothing before its
// time, and one stepped back ends nothing later than its own reading says.
inline Time Reached(Time wall, Time steady) {
    return std::min(wall, steady);
}

} // namespace Tavrin::Server
