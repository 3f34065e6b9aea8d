#pragma once

#include "Hosts/Desktop/Options.h"
#include "Hosts/Shared/BuiltDevice.h"

namespace Tavrin::Hosts {

// The desktop as the game sees it. Its addresses are those of the command line.
class DesktopDevice final : public BuiltDevice {
public:
    explicit DesktopDevice(Options commandLine) : options(std::move(commandLine)) {}

    std::string DocumentUrl() const override { return options.documentUrl; }
    std::string Setting(std::string_view name) const override;
    void OpenUrl(const std::string& url) override;
    std::chrono::year_month_day Today() const override;

    // The date of a moment on the system's local calendar, in its time zone.
    static std::chrono::year_month_day LocalDate(std::chrono::system_clock::time_point moment);

private:
    Options options;
};

} // namespace Tavrin::Hosts
