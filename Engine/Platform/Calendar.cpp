#include "Engine/Platform/Calendar.h"

#include "Engine/Platform/Device.h"
#include "Engine/Platform/Platform.h"

#include <fmt/core.h>

#include <ctime>

namespace Tavrin::Engine::Calendar {

using namespace std::chrono;

std::string DayKey(int daysFromToday) {
    const year_month_day date = sys_days(Platform::Get().device.Today()) + days(daysFromToday);
    return fmt::format("{:04}{:02}{:02}", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                       static_cast<unsigned>(date.day()));
}

year_month_day SystemToday() {
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    return year(local.tm_year + 1900) / (local.tm_mon + 1) / local.tm_mday;
}

} // namespace Tavrin::Engine::Calendar
