#pragma once

#include <chrono>
#include <functional>

namespace Tavrin::Server {

using Time = std::chrono::sys_time<std::chrono::milliseconds>;

// Where the rules get the time from, so that tests can step it. It is called from several threads.
using Clock = std::function<Time()>;

inline Time SystemTime() {
    return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

} // namespace Tavrin::Server
