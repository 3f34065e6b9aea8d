/*
 * Checks the local date that DesktopDevice derives from fixed moments, setting the process's time
 * zone anew for each case through a guard object that puts the old one back.
 */
#include "Hosts/Desktop/DesktopDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace Tavrin::Hosts {
namespace {

using namespace std::chrono;

// Sets the process's time zone for the life of this object.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        // Copied before setenv, which may invalidate the text that getenv points to.
        if (const char* was = std::getenv("TZ"))
            before = was;
        setenv("TZ", zone, 1);
        // Makes the C library read TZ again.
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;
    ~TimeZone() {
        // A variable that was not set before is removed again rather than left empty.
        if (before)
            setenv("TZ", before->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }

private:
    std::optional<std::string> before;
};

TEST(DesktopCalendar, TheLocalDateIsRightOnEitherSideOf2038AndInZonesFarFromUtc) {
    const sys_seconds lastOf32Bits = sys_days(2038y / 1 / 19) + 3h + 14min + 7s;
    // Kiritimati is 14 hours ahead of UTC, so 10:00 UTC is already midnight of the next day. Pago
    // Pago is 11 hours behind: 10:59 UTC is 23:59 of the day before, and 11:00 is midnight.
    const struct {
        const char* zone;
        sys_seconds moment;
        year_month_day date;
    } cases[] = {
        {"UTC", lastOf32Bits, 2038y / 1 / 19},
        {"UTC", lastOf32Bits + 1s, 2038y / 1 / 19},
        {"UTC", lastOf32Bits + days(1), 2038y / 1 / 20},
        {"Pacific/Kiritimati", sys_days(2038y / 1 / 19) + 10h, 2038y / 1 / 20},
        {"Pacific/Pago_Pago", sys_days(2038y / 1 / 19) + 10h + 59min, 2038y / 1 / 18},
        {"Pacific/Pago_Pago", sys_days(2038y / 1 / 19) + 11h, 2038y / 1 / 19},
        {"Pacific/Kiritimati", sys_days(2026y / 12 / 31) + 10h, 2027y / 1 / 1},
    };
    for (const auto& [zone, moment, date] : cases) {
        const TimeZone local(zone);
        EXPECT_EQ(DesktopDevice::LocalDate(moment), date) << zone << ' ' << moment.time_since_epoch().count();
    }
}

} // namespace
} // namespace Tavrin::Hosts
