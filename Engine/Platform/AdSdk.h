#pragma once

#include "Engine/Foundation/Event.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tavrin::Engine {

// A loaded advertisement that can be shown once. Its owner may destroy it from inside either of its events.
class RewardedAd {
public:
    using RewardHandler = std::function<void(double amount, const std::string& type)>;

    virtual ~RewardedAd() = default;

    virtual bool CanShow() const = 0;
    // Ends in one of the two events. An earned reward is reported before that.
    virtual void Show(RewardHandler onReward) = 0;

    Event<> OnClosed;
    Event<std::string> OnFailed; // With the reason.
};

// An ad network's rewarded advertisements and its consent service. Callbacks and events must arrive on the frame
// loop's thread: a host whose network uses another thread hands them over first.
class AdSdk {
public:
    using Error = std::optional<std::string>;
    using Completion = std::function<void(Error)>;
    using LoadHandler = std::function<void(std::unique_ptr<RewardedAd>, Error)>;

    struct ConsentRequest {
        // Where a test device pretends to be.
        enum class Geography { Disabled, Regulated, Unregulated };

        bool underAgeOfConsent = false;
        Geography debugGeography = Geography::Disabled;
        std::vector<std::string> testDeviceIds;
    };

    virtual ~AdSdk() = default;

    virtual void UpdateConsent(const ConsentRequest& request, Completion onDone) = 0;
    virtual void ShowConsentFormIfRequired(Completion onDismissed) = 0;
    virtual bool CanRequestAds() const = 0;

    virtual void Start(std::function<void()> onStarted) = 0;
    virtual void LoadRewarded(const std::string& unitId, LoadHandler onLoaded) = 0;
};

} // namespace Tavrin::Engine
