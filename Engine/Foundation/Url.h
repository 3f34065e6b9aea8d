#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tavrin::Engine::Url {

// The address that a path beginning with "/" has on the same scheme, host and port as `base`.
// Nothing when `base` is not an absolute address.
std::optional<std::string> ResolveRooted(std::string_view base, std::string_view rootedPath);

} // namespace Tavrin::Engine::Url
