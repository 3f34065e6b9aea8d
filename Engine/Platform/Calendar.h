#pragma once

#include <chrono>
#include <string>

namespace Tavrin::Engine::Calendar {

// The date on the device's local calendar. An operation that needs the day reads it once, so that a midnight in the
// middle of it cannot pair one day's record with the next day's rule.
std::chrono::sys_days Today();

// A date written "yyyyMMdd".
std::string DayKey(std::chrono::sys_days day);

// The local date written "yyyyMMdd", counted in calendar days from today.
std::string DayKey(int daysFromToday = 0);

} // namespace Tavrin::Engine::Calendar
