/*
 * Runs AdService against two sources of rewarded ads: a scripted SDK, whose callbacks the tests
 * call by hand, and the placeholder overlay, which runs on the host's clock. With the SDK, set-up
 * goes from consent update to consent form to start to load, and the service moves on when the
 * test calls the callback kept from the step before. An ad is then delivered and shown, and its
 * closed or failed event ends the showing. The tests compare the outcomes given to the screen with
 * the camera's interaction switch, the sounds played, the loads requested and the log.
 */
#include "Engine/Platform/AdSdk.h"
#include "Scripts/Core/Presentation/CameraController.h"
#include "Scripts/Core/Services/AdService.h"
#include "Scripts/UI/PlaceholderAd.h"
#include "Tests/Game/Services/ServiceTest.h"

namespace Tavrin::Core {

using namespace testing;

namespace {

// Being an Engine::Object too lets a test hold a handle to an ad that the service owns, and see
// from it when the ad is destroyed.
struct ScriptedAd final : Engine::RewardedAd, Engine::Object {
    bool CanShow() const override { return !reward; }
    void Show(RewardHandler onReward) override { reward = std::move(onReward); }

    RewardHandler reward;
};

// Keeps each callback for the test to call.
struct ScriptedSdk final : Engine::AdSdk {
    void UpdateConsent(const ConsentRequest&, Completion onDone) override { consentUpdated = std::move(onDone); }
    void ShowConsentFormIfRequired(Completion onDismissed) override { formDismissed = std::move(onDismissed); }
    bool CanRequestAds() const override { return consented; }
    void Start(std::function<void()> onStarted) override { started = std::move(onStarted); }
    void LoadRewarded(const std::string& unitId, LoadHandler onLoaded) override {
        loads.push_back(unitId);
        loaded = std::move(onLoaded);
    }

    bool consented = true;
    // The tests pass {} for success and a message for failure.
    Completion consentUpdated;
    Completion formDismissed;
    std::function<void()> started;
    LoadHandler loaded;
    std::vector<std::string> loads;
};

} // namespace

class AdTest : public ServiceTest {
protected:
    AdTest() { UI::PlaceholderAd::Install(); }

    void Show(Engine::Handle<Engine::Component> screen = NewScreen()) {
        AdService::ShowRewarded(screen, [this](bool earned) { outcomes.push_back(earned); });
    }

    std::vector<bool> outcomes;
};

class SdkAdTest : public AdTest {
protected:
    // The SDK and the unit id are put in place while the host is stopped. Initialize comes last
    // and leaves `consentUpdated` filled, ready for the test to call.
    SdkAdTest() {
        host.Stop();
        host.adSdk = &sdk;
        host.device.settings["ad-android-rewarded-unit-id"] = "unit";
        StartEmpty();
        AdService::Initialize();
    }

    // The order is fixed: each callback is handed over only once the one before has run, and
    // calling an empty std::function throws. Afterwards the first load is waiting for Deliver.
    void FinishSetUp() {
        sdk.consentUpdated({});
        sdk.formDismissed({});
        sdk.started();
    }

    // Needs a load in progress. The handle is taken before the ad is moved to the service, and
    // does not keep the ad alive.
    Engine::Handle<ScriptedAd> Deliver() {
        auto ad = std::make_unique<ScriptedAd>();
        const Engine::Handle<ScriptedAd> handle = *ad;
        sdk.loaded(std::move(ad), {});
        return handle;
    }

    ScriptedSdk sdk;
};

TEST_F(SdkAdTest, AnAdWatchedToItsEndIsRewardedOnceAndReplaced) {
    FinishSetUp();
    EXPECT_FALSE(AdService::IsRewardedReady());
    const auto ad = Deliver();
    EXPECT_TRUE(AdService::IsRewardedReady());

    Show();
    Show();
    ad->reward(10, "coins");
    // The only outcome so far is the refusal of the second Show; the reward reports nothing until
    // the ad closes.
    EXPECT_THAT(outcomes, ElementsAre(false)) << "the second is refused, and the first is still showing";
    EXPECT_FALSE(CameraController::InteractionEnabled);
    ad->OnClosed.Raise();

    EXPECT_THAT(outcomes, ElementsAre(false, true));
    EXPECT_TRUE(CameraController::InteractionEnabled);
    EXPECT_EQ(TimesPlayed("win"), 1);
    EXPECT_FALSE(ad);
    // The first load comes from set-up, the second replaces the ad just used.
    EXPECT_THAT(sdk.loads, ElementsAre("unit", "unit"));
    EXPECT_THAT(host.recorder.lines, ElementsAre("[Ads] SDK initialized", "[Ads] user earned reward: 10 coins"));
}

TEST_F(SdkAdTest, AnAdClosedEarlyOrFailingEarnsNothing) {
    FinishSetUp();
    // Interaction is off beforehand, so ending an ad must restore the earlier state, not simply
    // switch it on.
    CameraController::InteractionEnabled = false;
    auto ad = Deliver();
    Show();
    // Copied because the ad is gone once closed, and its handle with it.
    const auto lateReward = ad->reward;
    ad->OnClosed.Raise();
    lateReward(1, "coins");

    ad = Deliver();
    Show();
    ad->reward(1, "coins");
    // A failure outweighs a reward already reported.
    ad->OnFailed.Raise("no screen");

    EXPECT_THAT(outcomes, ElementsAre(false, false));
    EXPECT_FALSE(CameraController::InteractionEnabled || AdService::IsShowing());
    EXPECT_EQ(TimesPlayed("win"), 0);
    EXPECT_THAT(sdk.loads, SizeIs(3));
    EXPECT_THAT(host.recorder.complaints, ElementsAre("[Ads] rewarded show failed: no screen"));
}

TEST_F(SdkAdTest, AnAdThatOutlivesItsScreenEndsWithoutTouchingIt) {
    FinishSetUp();
    const auto ad = Deliver();
    const auto screen = NewScreen();
    Show(screen);
    ReloadScene();
    ad->reward(1, "coins");
    ad->OnClosed.Raise();
    EXPECT_THAT(outcomes, IsEmpty());
    EXPECT_FALSE(AdService::IsShowing());

    Deliver();
    // A screen that has gone is refused at once, and the ad is not used up.
    Show(screen);
    EXPECT_THAT(outcomes, ElementsAre(false));
    EXPECT_TRUE(AdService::IsRewardedReady());
}

TEST_F(SdkAdTest, AnAdEndsOnceSoWhatItsScreenDoesThenStands) {
    FinishSetUp();
    const auto ad = Deliver();
    // The callback switches interaction off, which lasts only if the service restores it before
    // calling back and not again afterwards.
    AdService::ShowRewarded(NewScreen(), [](bool) { CameraController::InteractionEnabled = false; });
    ad->OnClosed.Raise();
    EXPECT_FALSE(CameraController::InteractionEnabled || AdService::IsShowing());
}

TEST_F(SdkAdTest, AFailedLoadIsTriedAgainOnlyByTheNextShow) {
    sdk.consentUpdated({});
    sdk.formDismissed("no form");
    sdk.started();
    sdk.loaded(nullptr, "no fill");
    EXPECT_THAT(sdk.loads, SizeIs(1));
    // The first Show finds no ad, answers false and starts a load; the second finds that load
    // still pending. That makes 1 + 1 = 2 loads.
    Show();
    Show();
    EXPECT_THAT(sdk.loads, SizeIs(2));
    EXPECT_THAT(outcomes, ElementsAre(false, false));
    EXPECT_THAT(host.recorder.complaints,
                ElementsAre("[Ads] consent form failed: no form", "[Ads] rewarded load failed: no fill"));
}

TEST_F(SdkAdTest, AFailedConsentUpdateIsNotTriedAgain) {
    // Emptying the slot first means that a filled one later could only come from a new request.
    std::exchange(sdk.consentUpdated, {})("offline");
    AdService::Initialize();
    EXPECT_FALSE(sdk.consentUpdated || sdk.formDismissed);
    EXPECT_THAT(host.recorder.complaints, ElementsAre("[Ads] consent update failed: offline"));
}

TEST_F(SdkAdTest, NothingIsRequestedWithoutConsent) {
    sdk.consented = false;
    sdk.consentUpdated({});
    sdk.formDismissed({});
    Show();
    EXPECT_FALSE(sdk.started);
    EXPECT_THAT(sdk.loads, IsEmpty());
    EXPECT_THAT(outcomes, ElementsAre(false));
}

TEST_F(AdTest, ThePlaceholderCountsDownInRealTimeAndWaitsToBeClaimed) {
    Engine::Time::SetScale(0);
    EXPECT_TRUE(AdService::IsRewardedReady());
    Show();
    EXPECT_EQ(TextOf("AdOverlay/Count"), "5");
    // The count is rounded up: after 4.9 of 5 seconds, 0.1 is left and "1" is shown.
    host.RunFor(4.9f);
    EXPECT_EQ(TextOf("AdOverlay/Count"), "1");
    EXPECT_FALSE(IsShown("AdOverlay/Claim"));
    host.RunFor(1);
    EXPECT_THAT(outcomes, IsEmpty());

    Tap("AdOverlay/Claim");
    EXPECT_THAT(outcomes, ElementsAre(true));
    EXPECT_EQ(TimesPlayed("win"), 1);
    EXPECT_FALSE(IsShown("AdOverlay") || AdService::IsShowing());
    EXPECT_TRUE(CameraController::InteractionEnabled);
}

TEST_F(AdTest, ThePlaceholderEndsSilentlyWithItsScreenOrTheScene) {
    const auto screen = NewScreen();
    Show(screen);
    screen->Owner().Destroy();
    host.RunFor(0.1f);
    EXPECT_FALSE(IsShown("AdOverlay") || AdService::IsShowing());

    Show();
    ReloadScene();
    EXPECT_FALSE(IsShown("AdOverlay") || AdService::IsShowing());
    EXPECT_TRUE(CameraController::InteractionEnabled);
    EXPECT_THAT(outcomes, IsEmpty());
}

} // namespace Tavrin::Core
