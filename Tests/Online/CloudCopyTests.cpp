#include "Engine/Platform/Preferences.h"
#include "Scripts/Core/Services/AccountService.h"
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

} // namespace
} // namespace Tavrin::Tests
