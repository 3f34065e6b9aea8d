/*
 * Routes messages sent by name to a persistent scene object on to AccountService, which does the
 * actual sign-in work; the object itself holds no sign-in state.
 */
#include "Scripts/Core/Services/AuthBridge.h"

#include "Engine/Scene/Scene.h"
#include "Scripts/Core/Services/AccountService.h"

namespace Tavrin::Core {

void AuthBridge::Ensure() {
    // A handle that is still set means the object exists, so repeated calls add no second
    // receiver.
    if (!instance)
        instance = Engine::Scene::CreatePersistent("AuthBridge").Add<AuthBridge>();
}

void AuthBridge::OnGoogleCredential(const std::string& idToken) {
    AccountService::HandleGoogleCredential(idToken);
}

void AuthBridge::OnGoogleError(const std::string& message) {
    AccountService::HandleGoogleError(message);
}

bool AuthBridge::OnMessage(std::string_view entry, const std::string& argument) {
    // An unknown entry name calls nothing and returns false.
    if (entry == "OnGoogleCredential")
        OnGoogleCredential(argument);
    else if (entry == "OnGoogleError")
        OnGoogleError(argument);
    else
        return false;
    return true;
}

} // namespace Tavrin::Core
