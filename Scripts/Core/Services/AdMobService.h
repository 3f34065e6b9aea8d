#pragma once

#include "Engine/Platform/AdSdk.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tavrin::Core {

// Drives the host's advertising SDK: gathers consent, starts it, and keeps one rewarded advertisement loaded. Only
// `AdService` calls it, and only on a host that has an SDK.
class AdMobService {
public:
    // Acts once in a run of the game, so a set-up that fails is not tried again.
    static void Initialize();
    // The advertisement and the set-up of an earlier run of the game in this process ended with its SDK.
    static void Forget() {
        initialized = false;
        loading = false;
        rewardedAd.reset();
    }
    static bool Initialized() { return initialized; }

    static bool IsRewardedReady();
    // `onDone` learns whether the reward was earned.
    static void ShowRewarded(std::function<void(bool)> onDone);

    // The hashed identifiers of the devices on which consent may be tested.
    static inline const std::vector<std::string> TestDeviceIds;

private:
    using Error = Engine::AdSdk::Error;

    static void UpdateConsent();
    static void HandleConsentUpdated(const Error& error);
    static void HandleFormDismissed(const Error& error);
    static void HandleStarted();
    static void LoadRewarded();
    static void HandleLoaded(std::unique_ptr<Engine::RewardedAd> ad, const Error& error);
    static void Replace();

    static inline bool initialized = false;
    static inline bool loading = false;
    static inline std::unique_ptr<Engine::RewardedAd> rewardedAd;
};

} // namespace Tavrin::Core
