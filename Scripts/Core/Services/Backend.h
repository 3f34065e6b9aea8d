#pragma once

#include "Engine/Platform/HttpExchange.h"

#include <optional>
#include <string>
#include <string_view>

namespace Tavrin::Core {

// How every client reaches the backend: JSON posted to "/api/" at the origin of the document that hosts the game. The
// session token travels inside the body.
class Backend {
public:
    // Nothing when the game has no backend, and the caller has to take its offline branch.
    static std::optional<std::string> ApiUrl(std::string_view endpoint);
    // Sends at once; await the result. A time-out of 0 waits for ever.
    static Engine::HttpExchange Post(const std::string& url, const std::string& jsonBody, float timeoutSeconds = 0);
};

} // namespace Tavrin::Core
