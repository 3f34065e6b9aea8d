#pragma once

#include "Engine/Scene/MessageReceiver.h"

namespace Tavrin::Core {

// Receives the outcome of a Google sign-in that the hosting page has run. The page calls one of the two entries by
// name on the object "AuthBridge", which survives scene reloads.
class AuthBridge final : public Engine::MessageReceiver {
public:
    static void Ensure();

    static void OnGoogleCredential(const std::string& idToken);
    static void OnGoogleError(const std::string& message);

private:
    bool OnMessage(std::string_view entry, const std::string& argument) override;

    static inline Engine::Handle<AuthBridge> instance;
};

} // namespace Tavrin::Core
