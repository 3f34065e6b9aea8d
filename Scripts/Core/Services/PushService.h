#pragma once

#include <string>

namespace Tavrin::Core {

// The switch for daily reminders through web push, which no build offers.
class PushService {
public:
    static bool Available() { return false; }
    // A deployment setting: the public key of the server that would send the reminders.
    static std::string VapidPublicKey();
    static void Enable();
};

} // namespace Tavrin::Core
