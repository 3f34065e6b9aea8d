/*
 * Reduces a moment to its week's Thursday, from which the number and the label both follow.
 */
#include "Server/Features/Week.h"

#include <fmt/core.h>

namespace Tavrin::Server {

using namespace std::chrono;

Week::Week(Time moment) {
    const sys_days today = floor<days>(moment);
    // Weekday subtraction wraps to 0 through 6, so a Sunday goes back six days to its Monday.
    thursday = today - (weekday{today} - Monday) + (Thursday - Monday);
}

int Week::Number() const {
    // The epoch was a Thursday, so this divides exactly, and its week is 0.
    return static_cast<int>(floor<weeks>(thursday.time_since_epoch()).count());
}

std::string Week::Label() const {
    const year isoYear = year_month_day{thursday}.year();
    const weeks intoYear = floor<weeks>(thursday - sys_days{isoYear / January / 1});
    return fmt::format("{}-W{:02}", int{isoYear}, intoYear.count() + 1);
}

} // namespace Tavrin::Server
