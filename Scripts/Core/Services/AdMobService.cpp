/*
 * Runs a chain of callbacks that ends with a rewarded advertisement in hand: tracking request,
 * consent update, consent form, SDK start, load. From then on each advertisement that closes or
 * fails to show is dropped and the next one is requested. The static `loading` and `rewardedAd`
 * hold the state between callbacks, and LoadRewarded checks both, so it may be called at any time
 * once an SDK exists.
 */
#include "Scripts/Core/Services/AdMobService.h"

#include "Engine/Foundation/Log.h"
#include "Engine/Platform/Platform.h"
#include "Scripts/Core/Services/AdConfig.h"
#include "Scripts/Core/Services/AppTracking.h"

namespace Tavrin::Core {

using namespace Engine;

namespace {

AdSdk& Sdk() {
    return *Platform::Get().adSdk;
}

} // namespace

void AdMobService::Initialize() {
    if (!std::exchange(initialized, true))
        AppTracking::Request(UpdateConsent);
}

bool AdMobService::IsRewardedReady() {
    return rewardedAd && rewardedAd->CanShow();
}

// The handlers attached at loading come first, so the advertisement has been replaced when `onDone` runs. Being
// destroyed, it cannot end a second time.
void AdMobService::ShowRewarded(std::function<void(bool)> onDone) {
    // The load started here serves a later call; this caller hears false at once and does not wait
    // for it.
    if (!IsRewardedReady()) {
        LoadRewarded();
        onDone(false);
        return;
    }
    // Shared by two callbacks: the reward callback only sets it, and the answer goes out when the
    // advertisement closes. Closing without a reward leaves it false.
    const auto earned = std::make_shared<bool>(false);
    rewardedAd->OnClosed.Subscribe([onDone, earned] { onDone(*earned); });
    rewardedAd->OnFailed.Subscribe([onDone](const std::string&) { onDone(false); });
    rewardedAd->Show([earned](double amount, const std::string& type) {
        *earned = true;
        Log::Info("[Ads] user earned reward: {} {}", amount, type);
    });
}

void AdMobService::UpdateConsent() {
    Sdk().UpdateConsent({.testDeviceIds = TestDeviceIds}, HandleConsentUpdated);
}

void AdMobService::HandleConsentUpdated(const Error& error) {
    if (error)
        Log::Warning("[Ads] consent update failed: {}", *error);
    else
        Sdk().ShowConsentFormIfRequired(HandleFormDismissed);
}

void AdMobService::HandleFormDismissed(const Error& error) {
    if (error)
        Log::Warning("[Ads] consent form failed: {}", *error);
    // Reached even after a form error, since the SDK decides whether advertisements may be
    // requested. A failed consent update, by contrast, ends the chain before this point.
    if (Sdk().CanRequestAds())
        Sdk().Start(HandleStarted);
}

void AdMobService::HandleStarted() {
    Log::Info("[Ads] SDK initialized");
    LoadRewarded();
}

void AdMobService::LoadRewarded() {
    if (loading || IsRewardedReady() || !Sdk().CanRequestAds())
        return;
    loading = true;
    Sdk().LoadRewarded(AdConfig::RewardedUnitId(), HandleLoaded);
}

void AdMobService::HandleLoaded(std::unique_ptr<RewardedAd> ad, const Error& error) {
    // Cleared before the outcome is examined; otherwise one failed load would block every later
    // one.
    loading = false;
    if (!ad || error) {
        Log::Warning("[Ads] rewarded load failed: {}", error.value_or(""));
        return;
    }
    rewardedAd = std::move(ad);
    rewardedAd->OnClosed.Subscribe(Replace);
    rewardedAd->OnFailed.Subscribe([](const std::string& reason) {
        Log::Warning("[Ads] rewarded show failed: {}", reason);
        Replace();
    });
}

void AdMobService::Replace() {
    // Dropped first, because LoadRewarded returns early while it finds an advertisement that can
    // still be shown.
    rewardedAd.reset();
    LoadRewarded();
}

} // namespace Tavrin::Core
