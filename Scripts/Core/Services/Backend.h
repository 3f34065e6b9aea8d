#pragma once

#include "Engine/Foundation/Event.h"
#include "Scripts/Core/Services/BackendExchange.h"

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
    static BackendExchange Post(const std::string& url, const std::string& jsonBody, float timeoutSeconds = 0);

    // Raised whenever a request has succeeded, before its sender hears the answer.
    static inline Engine::Event<> OnReached;
};

} // namespace Tavrin::Core
