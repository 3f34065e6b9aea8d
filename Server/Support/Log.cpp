/*
 * Builds the whole line in memory, with the time in UTC, and hands it over in a single write, so
 * that lines from different threads do not mix.
 */
#include "Server/Support/Log.h"

#include "Server/Support/Clock.h"

#include <fmt/format.h>

#include <cstdio>

namespace Tavrin::Server {

void Log(std::string_view message) {
    using namespace std::chrono;
    const Time now = SystemTime();
    const sys_days today = floor<days>(now);
    const year_month_day date{today};
    // The floor above makes this the time since midnight, never negative.
    const hh_mm_ss time{now - today};

    std::string line = fmt::format("{}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z ", int{date.year()}, unsigned{date.month()},
                                   unsigned{date.day()}, time.hours().count(), time.minutes().count(),
                                   time.seconds().count(), time.subseconds().count());
    // Where char is signed, bytes from 0x80 up are negative and fail the first comparison.
    for (const char c : message)
        line += c >= ' ' && c <= '~' ? c : '?';
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace Tavrin::Server
