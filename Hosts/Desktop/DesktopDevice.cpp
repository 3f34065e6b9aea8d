#include "Hosts/Desktop/DesktopDevice.h"

#include "Engine/Foundation/Log.h"
#include "Hosts/Desktop/Folders.h"

#include <SDL2/SDL.h>

#include <ctime>

namespace Tavrin::Hosts {

std::string DesktopDevice::Setting(std::string_view name) const {
    if (name == "update-host")
        return options.updateHost;
    if (name == "privacy-site")
        return options.privacySite.empty() ? Folders::AddressOf(Folders::Resources()) : options.privacySite;
    return {};
}

std::chrono::year_month_day DesktopDevice::Today() const {
    return LocalDate(std::chrono::system_clock::now());
}

std::chrono::year_month_day DesktopDevice::LocalDate(std::chrono::system_clock::time_point moment) {
    // A 64-bit time_t here, so the date is right past 2038.
    static_assert(sizeof(std::time_t) >= sizeof(std::int64_t));
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    return std::chrono::year(local.tm_year + 1900) / (local.tm_mon + 1) / local.tm_mday;
}

// SDL hands the address to the desktop's opener as a single argument, with no shell in between.
void DesktopDevice::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        Engine::Log::Warning("Could not open {}: {}", url, SDL_GetError());
}

} // namespace Tavrin::Hosts
