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

    // A start of the game on a device that has not signed in yet, which waits for its copy to reach the cloud.
    void SignInOn(int device) {
        LaunchOnDevice(device);
        SignIn(player);
        ASSERT_TRUE(Await([&] { return !CloudProfile(player).value("displayName", "").empty(); })) << server.Log();
    }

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

} // namespace
} // namespace Tavrin::Tests
