#include "Engine/Platform/Preferences.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Tests/Online/FakeServer.h"
#include "Tests/Online/OnlineTest.h"

#include <algorithm>

namespace Tavrin::Tests {
namespace {

class AccountsOnline : public OnlineTest {
protected:
    int CloudCoins(const std::string& email) const { return CloudProfile(email).value("coins", 0); }

    // A first start of the game, which signs in and waits for the account's cloud copy.
    void SignInOnTheDevice(const std::string& email) {
        RunAsNewProcess([&] {
            LaunchOnDevice(1);
            SignIn(email);
            ASSERT_TRUE(Await([&] { return CloudCoins(email) == Profile().coins; })) << server.Log();
        });
    }

    // Waits for a save of this run to fail, for the reason given or for any when it is empty.
    bool AwaitFailedSave(const std::string& reason = "") {
        const std::string line = "Cloud save failed: " + reason;
        return Await([&] {
            const auto& lines = host.recorder.lines;
            return std::any_of(lines.begin(), lines.end(),
                               [&](const std::string& seen) { return seen.compare(0, line.size(), line) == 0; });
        });
    }
};

TEST_F(AccountsOnline, CoinsEarnedOnOneDeviceAreThereWhenSigningInOnAnother) {
    LaunchOnDevice(1);
    SignIn("wanderer@arena.test");
    const int startingCoins = Profile().coins;
    Tap("PlayButton");
    AwaitMatch();
    PaintBoard(Core::Team::Blue);
    ASSERT_TRUE(Await([&] { return IsShown("GameOverPanel"); }));
    const int earned = Profile().coins;
    ASSERT_GT(earned, startingCoins);

    // The cloud copy is written after the match, while the player looks at the result.
    ASSERT_TRUE(Await([&] { return CloudProfile("wanderer@arena.test").value("coins", 0) == earned; })) << server.Log();
    Tap("HomeButton");
    ASSERT_TRUE(Await([] { return IsShown("HomeScreen"); }));

    LaunchOnDevice(2);
    SignIn("wanderer@arena.test");
    EXPECT_EQ(TextOf("HomeScreen/Amount"), std::to_string(earned));
    EXPECT_EQ(StoredProfile().coins, earned);

    LaunchOnDevice(1);
    EXPECT_TRUE(IsShown("HomeScreen")) << "the first device is still signed in";
    EXPECT_EQ(TextOf("HomeScreen/Amount"), std::to_string(earned));
}

// The player goes on playing while the cloud cannot be reached: first the network is gone, then the sign-in token has
// lapsed. Each start of the game is a process of its own.
TEST_F(AccountsOnline, ProgressEarnedWhileCloudSavesFailReachesTheCloudAtTheNextSignIn) {
    const std::string player = "keeper@arena.test";
    SignInOnTheDevice(player);
    const int cloudBefore = CloudCoins(player);

    server.Kill();
    RunAsNewProcess([&] {
        LaunchOnDevice(1);
        WinPracticeMatch();
        EXPECT_GT(Profile().coins, cloudBefore);
        EXPECT_TRUE(AwaitFailedSave()) << testing::PrintToString(host.recorder.lines);
    });

    server.Start(server.Port());
    LapseEverySession();
    RunAsNewProcess([&] {
        LaunchOnDevice(1);
        const int earnedBefore = StoredProfile().coins;
        EXPECT_TRUE(AwaitFailedSave("HTTP 401")) << "the copy is tried again at the start";
        WinPracticeMatch();
        const int earned = Profile().coins;
        EXPECT_GT(earned, earnedBefore);
        KeepRunning(0.5);
        EXPECT_EQ(CloudCoins(player), cloudBefore);

        Tap("AuthButton");
        SignIn(player);
        ASSERT_TRUE(Await([&] { return CloudCoins(player) == earned; })) << server.Log();
        EXPECT_EQ(TextOf("HomeScreen/Amount"), std::to_string(earned));
        EXPECT_EQ(StoredProfile().coins, earned);

        // Another account brings its own copy, and the first account's stays as it was.
        const Json other = SignInElsewhere("other@arena.test");
        Call("profile.php", {{"session", other["session"]}, {"profile", R"({"gamesPlayed":9,"wins":7})"}});
        Tap("AuthButton");
        SignIn("other@arena.test");
        EXPECT_EQ(Profile().wins, 7);
        ASSERT_TRUE(Await([&] { return CloudProfile("other@arena.test").contains("displayName"); }));
        EXPECT_EQ(CloudProfile("other@arena.test").value("wins", 0), 7);
        EXPECT_EQ(CloudCoins(player), earned);
    });
}

// Each start of the game is a process of its own.
TEST_F(AccountsOnline, ACopyLeftUnsentGoesUpAtTheNextStartOrOnceTheBackendAnswersAgain) {
    const std::string player = "mender@arena.test";
    SignInOnTheDevice(player);
    server.Kill();
    RunAsNewProcess([&] {
        LaunchOnDevice(1);
        WinPracticeMatch();
        EXPECT_TRUE(AwaitFailedSave());
    });
    server.Start(server.Port());

    RunAsNewProcess([&] {
        LaunchOnDevice(1);
        // Everything of the start has gone up and been answered, so that the match's copy is the next to go.
        ASSERT_TRUE(Await([&] {
            return CloudCoins(player) == StoredProfile().coins && !Core::AccountService::IsCatchingUp() &&
                   Engine::Preferences::GetString(Core::AccountService::UnsentKey).empty();
        })) << server.Log();

        // A backend that fails for a while, and then the leaderboard answers.
        FakeServer failing("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n");
        host.device.documentUrl = failing.Url();
        WinPracticeMatch();
        EXPECT_TRUE(AwaitFailedSave("HTTP 503"));
        host.device.documentUrl = server.Url() + "/";
        KeepRunning(0.5);
        EXPECT_LT(CloudCoins(player), Profile().coins);
        Tap("BoardButton");
        EXPECT_TRUE(Await([&] { return CloudCoins(player) == Profile().coins; })) << server.Log();
    });
}

} // namespace
} // namespace Tavrin::Tests
