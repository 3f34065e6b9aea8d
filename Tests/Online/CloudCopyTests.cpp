#include "Engine/Platform/Preferences.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Core/Services/AdService.h"
#include "Scripts/Data/MetaGame.h"
#include "Scripts/Data/Quests.h"
#include "Tests/Online/OnlineTest.h"

#include <algorithm>

namespace Tavrin::Tests {
namespace {

// Two devices of one player, against one server. Each start of the game is a process of its own, with the data folder
// of its device.
class TwoDevicesOnline : public OnlineTest {
protected:
    static constexpr int DeviceA = 1;
    static constexpr int DeviceB = 2;
    const std::string player = "roamer@arena.test";

    int CloudLosses() const { return CloudProfile(player).value("losses", 0); }

    // A start of the game on a device that signs in, after signing out when it was signed in, and waits until the
    // backend has taken its copy.
    void SignInOn(int device) {
        LaunchOnDevice(device);
        if (IsShown("HomeScreen"))
            Tap("AuthButton");
        SignIn(player);
        ASSERT_TRUE(Await(NothingUnsent)) << server.Log();
    }

    // A start of the game on a device that has heard from the backend whether another device saved since it last
    // played. The match waits for that answer for a few seconds of the game's clock, which runs ahead of the clock on
    // the wall here: the wait itself is tested on a scripted backend, and a match that starts without the answer gives
    // way to the other device's copy by design.
    void LaunchInStepOnDevice(int device) {
        LaunchOnDevice(device);
        ASSERT_TRUE(Await([] { return !Core::AccountService::IsCatchingUp() && NothingUnsent(); })) << server.Log();
    }

    static bool NothingUnsent() { return Engine::Preferences::GetString(Core::AccountService::UnsentKey).empty(); }

    // From the home screen through a resigned practice match and back.
    void LosePracticeMatch() {
        Tap("PlayButton");
        AwaitMatch();
        Resign();
        ASSERT_TRUE(Await([] { return IsShown("GameOverPanel"); }));
        Tap("HomeButton");
        ASSERT_TRUE(Await([] { return IsShown("HomeScreen"); }));
    }

    // Buys packs in the shop and opens free ones, each watched to its end and shown card by card, and leaves the shop.
    void BuyPacks(int bought, int free) {
        Tap("PacksButton");
        for (int pack = 0; pack < bought + free; ++pack) {
            if (pack < bought) {
                Tap("BuyButton");
            } else {
                Tap("AdPackButton");
                host.RunFor(Core::AdService::AdSeconds + 0.1f);
                Tap("AdOverlay/Claim");
            }
            ASSERT_TRUE(Await([] { return IsShown("PackSlot2"); })) << "pack " << pack;
            host.RunFor(3);
        }
        Tap("ShopScreen/CloseButton");
    }

    bool AwaitFailedSave() {
        return Await([&] {
            const auto& lines = host.recorder.lines;
            return std::any_of(lines.begin(), lines.end(),
                               [](const std::string& line) { return line.starts_with("Cloud save failed: "); });
        });
    }

    // Device A loses a match while the server is down, and its copy is left unsent.
    void LoseOnDeviceAWhileTheServerIsDown(bool thenSignOut) {
        RunAsNewProcess([&] { SignInOn(DeviceA); });
        server.Kill();
        RunAsNewProcess([&] {
            LaunchOnDevice(DeviceA);
            LosePracticeMatch();
            EXPECT_EQ(Profile().losses, 1);
            EXPECT_TRUE(AwaitFailedSave());
            if (thenSignOut)
                Tap("AuthButton");
        });
        server.Start(server.Port());
    }

    // Device B signs in to the same account and loses two matches, which the cloud keeps.
    void LoseTwiceOnDeviceB() {
        RunAsNewProcess([&] {
            SignInOn(DeviceB);
            EXPECT_EQ(Profile().losses, 0) << "device B takes the copy that device A uploaded first";
            LosePracticeMatch();
            LosePracticeMatch();
            ASSERT_TRUE(Await([&] { return CloudLosses() == 2; })) << server.Log();
        });
    }

    // What device A must end with: the cloud's two losses, on the screen, in its file and still in the cloud.
    void ExpectDeviceAHoldsTheCloudsCopy() {
        EXPECT_EQ(Profile().losses, 2);
        EXPECT_EQ(StoredProfile().losses, 2);
        EXPECT_EQ(TextOf("HomeScreen/Record"), "WINS 0   ·   LOSSES 2");
        KeepRunning(0.5);
        EXPECT_EQ(CloudLosses(), 2) << server.Log();
    }
};

TEST_F(TwoDevicesOnline, SigningInAgainTakesNewerProgressMadeElsewhereOverACopyLeftUnsent) {
    LoseOnDeviceAWhileTheServerIsDown(/*thenSignOut=*/true);
    LoseTwiceOnDeviceB();
    RunAsNewProcess([&] {
        LaunchOnDevice(DeviceA);
        EXPECT_EQ(StoredProfile().losses, 1);
        SignIn(player);
        ExpectDeviceAHoldsTheCloudsCopy();
    });
}

TEST_F(TwoDevicesOnline, StartingAgainTakesNewerProgressMadeElsewhereOverACopyLeftUnsent) {
    LoseOnDeviceAWhileTheServerIsDown(/*thenSignOut=*/false);
    LoseTwiceOnDeviceB();
    RunAsNewProcess([&] {
        LaunchOnDevice(DeviceA);
        ASSERT_TRUE(IsShown("HomeScreen"));
        ASSERT_TRUE(Await([] { return Profile().losses == 2; })) << server.Log();
        ExpectDeviceAHoldsTheCloudsCopy();
    });
    // The copy that was left unsent is given up for good.
    RunAsNewProcess([&] {
        LaunchOnDevice(DeviceA);
        KeepRunning(0.5);
        EXPECT_EQ(Profile().losses, 2);
        EXPECT_EQ(CloudLosses(), 2);
    });
}

// Another device that only signs in uploads the same copy again, which leaves it the copy that device A's progress was
// made from: A's copy goes up at the start, and again at sign-in.
TEST_F(TwoDevicesOnline, ACopyLeftUnsentStillGoesUpWhileTheCloudHasNotMoved) {
    LoseOnDeviceAWhileTheServerIsDown(/*thenSignOut=*/false);
    RunAsNewProcess([&] { SignInOn(DeviceB); });
    RunAsNewProcess([&] {
        LaunchOnDevice(DeviceA);
        ASSERT_TRUE(Await([&] { return CloudLosses() == 1; })) << server.Log();
        EXPECT_EQ(Profile().losses, 1);
    });

    server.Kill();
    RunAsNewProcess([&] {
        LaunchOnDevice(DeviceA);
        LosePracticeMatch();
        EXPECT_TRUE(AwaitFailedSave());
        Tap("AuthButton");
    });
    server.Start(server.Port());
    RunAsNewProcess([&] { SignInOn(DeviceB); });
    RunAsNewProcess([&] {
        LaunchOnDevice(DeviceA);
        SignIn(player);
        EXPECT_EQ(Profile().losses, 2);
        EXPECT_TRUE(Await([&] { return CloudLosses() == 2; })) << server.Log();
    });
}

// Matches finished in turn on two devices, each turn a start of the game: each device starts from the other's
// progress, and the account ends with every match.
TEST_F(TwoDevicesOnline, MatchesPlayedInTurnOnTwoDevicesAreAllKept) {
    RunAsNewProcess([&] { SignInOn(DeviceA); });
    RunAsNewProcess([&] { SignInOn(DeviceB); });
    int played = 0;
    for (const int device : {DeviceA, DeviceA, DeviceB, DeviceA, DeviceB, DeviceB}) {
        ++played;
        RunAsNewProcess([&] {
            LaunchInStepOnDevice(device);
            EXPECT_EQ(Profile().losses, played - 1) << "device " << device << " starts from the other's progress";
            LosePracticeMatch();
            EXPECT_EQ(Profile().losses, played) << "device " << device;
            EXPECT_EQ(TextOf("HomeScreen/Record"), "WINS 0   ·   LOSSES " + std::to_string(played));
            // A match's end saves more than once, and the device closes only once everything has gone up.
            ASSERT_TRUE(Await([&] { return CloudLosses() == played && NothingUnsent(); }))
                << "device " << device << server.Log();
        });
    }
}

// What a device buys and claims on one day of the account: a pack bought, a quest claimed, and the day's free packs,
// which are three whichever device opens them. Each device in turn starts from the other's progress, so nothing is
// paid twice: at the end the account holds the coins of two packs bought and one quest claimed, and three free packs.
TEST_F(TwoDevicesOnline, APackAQuestAndTheDaysFreePacksAreCountedOnceAcrossTwoDevices) {
    RunAsNewProcess([&] { SignInOn(DeviceA); });
    RunAsNewProcess([&] { SignInOn(DeviceB); });
    const int coinsAtStart = CloudProfile(player).value("coins", 0);
    const auto quest = [] { return Data::Quests::TodaysQuests()[0]; };
    const auto inTheCloud = [&](int device) {
        ASSERT_TRUE(Await([&] {
            return NothingUnsent() && CloudProfile(player).value("coins", -1) == Profile().coins;
        })) << "device "
            << device << server.Log();
    };

    RunAsNewProcess([&] {
        LaunchInStepOnDevice(DeviceA);
        ASSERT_EQ(Profile().coins, coinsAtStart) << "the day's bonus is paid once, at the first sign-in";
        BuyPacks(1, 1);
        Data::Quests::Report(Profile(), quest().id, quest().target);
        Tap("QuestsButton");
        Tap("Quest0/Claim");
        EXPECT_EQ(TextOf("Quest0/Progress"), "CLAIMED");
        Tap("QuestsScreen/CloseButton");
        inTheCloud(DeviceA);
    });
    RunAsNewProcess([&] {
        LaunchInStepOnDevice(DeviceB);
        EXPECT_EQ(Profile().coins, coinsAtStart - Data::MetaGame::PackCost + quest().reward);
        Tap("QuestsButton");
        EXPECT_EQ(TextOf("Quest0/Progress"), "CLAIMED");
        EXPECT_FALSE(IsShown("Quest0/Claim"));
        Tap("QuestsScreen/CloseButton");
        BuyPacks(1, 2);
        inTheCloud(DeviceB);
    });
    RunAsNewProcess([&] {
        LaunchInStepOnDevice(DeviceA);
        Tap("PacksButton");
        EXPECT_EQ(TextOf("AdPackButton"), "FREE (AD)  ·  TOMORROW");
        Tap("ShopScreen/CloseButton");
        Tap("QuestsButton");
        EXPECT_FALSE(IsShown("Quest0/Claim"));

        const Json cloud = CloudProfile(player);
        EXPECT_EQ(cloud.value("coins", 0), coinsAtStart - 2 * Data::MetaGame::PackCost + quest().reward);
        EXPECT_EQ(cloud.value("adPacksUsed", 0), Data::MetaGame::DailyAdPacks);
        EXPECT_EQ(cloud.value("questClaimed", Json::array()), Json::parse("[1,0,0]"));
        EXPECT_EQ(Profile().coins, cloud.value("coins", 0));
    });
}

} // namespace
} // namespace Tavrin::Tests
