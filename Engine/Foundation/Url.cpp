/*
 * Keeps a base address up to the end of its host and port, and appends the path to it unchanged.
 */
#include "Engine/Foundation/Url.h"

namespace Tavrin::Engine::Url {

std::optional<std::string> ResolveRooted(std::string_view base, std::string_view rootedPath) {
    constexpr std::string_view SchemeEnd = "://";
    // Stopping at the first of these four keeps a "://" inside a path or query from passing as the
    // scheme's end.
    const std::size_t schemeLength = base.find_first_of(":/?#");
    if (schemeLength == 0 || schemeLength == std::string_view::npos ||
        !base.substr(schemeLength).starts_with(SchemeEnd))
        return std::nullopt;
    const std::size_t hostStart = schemeLength + SchemeEnd.size();
    const std::string_view origin = base.substr(0, base.find_first_of("/?#", hostStart));
    if (origin.size() == hostStart)
        return std::nullopt;
    return std::string(origin).append(rootedPath);
}

} // namespace Tavrin::Engine::Url
