/*
 * Turns the device's local date into day counts and fixed-width text keys.
 */
#include "Engine/Platform/Calendar.h"

#include "Engine/Platform/Device.h"
#include "Engine/Platform/Platform.h"

#include <fmt/core.h>

namespace Tavrin::Engine::Calendar {

using namespace std::chrono;

sys_days Today() {
    return sys_days(Platform::Get().device.Today());
}

// Zero padding makes text order match date order: 5 March 2024 gives "20240305".
std::string DayKey(sys_days day) {
    const year_month_day date(day);
    return fmt::format("{:04}{:02}{:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()));
}

std::string DayKey(int daysFromToday) {
    // Adding to a day count crosses month ends correctly: -1 on 1 March 2023 gives "20230228".
    return DayKey(Today() + days(daysFromToday));
}

} // namespace Tavrin::Engine::Calendar
