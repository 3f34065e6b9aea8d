#pragma once

#include "Server/Support/Clock.h"

#include <string>

namespace Tavrin::Server {

// An ISO week in UTC: from Monday's midnight to the next.
class Week {
public:
    explicit Week(Time moment);

    // Rises by one each week, across the years.
    int Number() const;

    // Such as "2026-W53".
    std::string Label() const;

private:
    // A week belongs to the year that its Thursday is in.
    std::chrono::sys_days thursday;
};

} // namespace Tavrin::Server
