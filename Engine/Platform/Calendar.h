#pragma once

#include <chrono>
#include <string>

namespace Tavrin::Engine::Calendar {

// The local date written "yyyyMMdd", counted in calendar days from today.
std::string DayKey(int daysFromToday = 0);

// Today by the system's clock and time zone, for hosts that run in real time.
std::chrono::year_month_day SystemToday();

} // namespace Tavrin::Engine::Calendar
