#include "Hosts/Desktop/DesktopDevice.h"

#include "Engine/Foundation/Log.h"
#include "Hosts/Desktop/Folders.h"

#include <SDL2/SDL.h>

namespace Tavrin::Hosts {

std::string DesktopDevice::Setting(std::string_view name) const {
    if (name == "update-host")
        return options.updateHost;
    if (name == "privacy-site")
        return options.privacySite.empty() ? Folders::AddressOf(Folders::Resources()) : options.privacySite;
    return {};
}

// SDL hands the address to the desktop's opener as a single argument, with no shell in between.
void DesktopDevice::OpenUrl(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0)
        Engine::Log::Warning("Could not open {}: {}", url, SDL_GetError());
}

} // namespace Tavrin::Hosts
