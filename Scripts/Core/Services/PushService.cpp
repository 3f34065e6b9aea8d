/*
 * Looks the key up in the device's settings at each call, and answers a request to enable
 * reminders with a log line alone.
 */
#include "Scripts/Core/Services/PushService.h"

#include "Engine/Foundation/Log.h"
#include "Engine/Platform/Device.h"
#include "Engine/Platform/Platform.h"

namespace Tavrin::Core {

std::string PushService::VapidPublicKey() {
    return Engine::Platform::Get().device.Setting("vapid-public-key");
}

void PushService::Enable() {
    Engine::Log::Info("PushService: WebGL builds only");
}

} // namespace Tavrin::Core
