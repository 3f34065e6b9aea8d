#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace Tavrin::Engine {

// Facts about the installed app and its surroundings, and the few things that it asks of them.
class Device {
public:
    virtual ~Device() = default;

    // The address of the document that hosts the app; empty when there is none.
    virtual std::string DocumentUrl() const = 0;
    // A value that the deployment supplies by name; empty when it supplies none.
    virtual std::string Setting(std::string_view name) const = 0;

    virtual std::string VersionText() const = 0;
    virtual std::string BuildId() const = 0;
    // 0 where the app is always current. Throws when the code cannot be read.
    virtual int VersionCode() const = 0;

    // The date on the local calendar.
    virtual std::chrono::year_month_day Today() const = 0;

    // Opens an address with the system's handler.
    virtual void OpenUrl(const std::string& url) = 0;

    // Asks the hosting page to run its provider's sign-in, which later answers through a `MessageReceiver`.
    // False where there is no such page.
    virtual bool BeginPageSignIn() { return false; }
};

} // namespace Tavrin::Engine
