#pragma once

#include "Engine/Platform/Calendar.h"
#include "Engine/Platform/Device.h"

namespace Tavrin::Hosts {

// What every real device has in common: the version comes from the build, and the date from the system.
class BuiltDevice : public Engine::Device {
public:
    std::string VersionText() const override;
    std::string BuildId() const override;
    int VersionCode() const override;

    std::chrono::year_month_day Today() const override { return Engine::Calendar::SystemToday(); }
};

} // namespace Tavrin::Hosts
