/*
 * Builds backend addresses from the hosting document's address and wraps each JSON post in a
 * BackendExchange.
 */
#include "Scripts/Core/Services/Backend.h"

#include "Engine/Foundation/Url.h"
#include "Engine/Platform/Device.h"

namespace Tavrin::Core {

using namespace Engine;

std::optional<std::string> Backend::ApiUrl(std::string_view endpoint) {
    // For example, "guild.php" becomes the path "/api/guild.php"; an empty result from the
    // resolver is passed on as it is.
    return Url::ResolveRooted(Platform::Get().device.DocumentUrl(), std::string("/api/").append(endpoint));
}

BackendExchange Backend::Post(const std::string& url, const std::string& jsonBody, float timeoutSeconds) {
    return BackendExchange({.url = url, .jsonBody = jsonBody, .timeoutSeconds = timeoutSeconds});
}

} // namespace Tavrin::Core
