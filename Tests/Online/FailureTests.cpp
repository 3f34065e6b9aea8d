/*
 * Plays the game against servers that fail, to show that each screen reports the failure, that
 * progress earned meanwhile is kept and that no frame waits on the network. The parameterised test
 * signs in at the real server first and only then kills it or points the game at a FakeServer, so
 * the account exists before the outage begins. The reload test instead leaves requests hanging at
 * a silent server, reloads the scene and then returns to the real server. Both rely on
 * longestFrameSeconds, which Await updates with each frame that it steps.
 */
#include "Engine/Scene/Scene.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Tests/Online/FakeServer.h"
#include "Tests/Online/OnlineTest.h"

#include <memory>

namespace Tavrin::Tests {
namespace {

using testing::EndsWith;
using testing::StartsWith;

// NameOf uses these values as indexes into its list of names, so a change of order or a new value
// must be made there too.
enum class Outage { Killed, Silent, NotJson, NotHttp };

class FailuresOnline : public OnlineTest, public testing::WithParamInterface<Outage> {
protected:
    // At a silent server a request ends only by the stall limit, so a limit of 2 seconds fits well
    // within the 20 that Await allows.
    FailuresOnline() : OnlineTest(ImpatientStallSeconds) {}

    void BreakTheServer() {
        switch (GetParam()) {
        case Outage::Killed:
            // The address stays the same, so requests go to a port where the server has stopped.
            // The return also skips the last line, where `broken` would be null.
            server.Kill();
            return;
        case Outage::Silent:
            broken = std::make_unique<FakeServer>();
            break;
        case Outage::NotJson:
            // The length is right (6 + 4 + 4 = 14 bytes) and the status is 200, so the only thing
            // wrong is that the body is not JSON.
            broken = std::make_unique<FakeServer>(
                "HTTP/1.1 200 OK\r\nContent-Type: text/html\r\nContent-Length: 14\r\n\r\n<html>oops</a>");
            break;
        case Outage::NotHttp:
            broken = std::make_unique<FakeServer>("SSH-2.0-nothing-here\r\n\x01\x02\x03");
            break;
        }
        host.device.documentUrl = broken->Url();
    }

    // Opens a screen from home and waits for the line that it settles on.
    void ExpectLine(const std::string& button, const std::string& status, const std::string& line) {
        // The call before leaves its screen open, so that one is closed to get back to the buttons
        // of home.
        if (!IsShown("HomeScreen"))
            Tap("CloseButton");
        Tap(button);
        EXPECT_TRUE(Await([&] { return TextOf(status) == line; })) << button << ": " << TextOf(status);
    }

    // Works on the screen that ExpectLine has left open. The expected line must differ from the
    // one already shown, or Await could succeed before the search has ended.
    void Search(const std::string& input, const std::string& button, const std::string& status,
                const std::string& line) {
        TypeInto(input, "hero");
        Tap(button);
        EXPECT_TRUE(Await([&] { return TextOf(status) == line; })) << button << ": " << TextOf(status);
    }

    // Null when the server was killed. Otherwise it has to live as long as the game may still send
    // requests to its address.
    std::unique_ptr<FakeServer> broken;
};

TEST_P(FailuresOnline, EachScreenSaysThatItFailedAndNoProgressIsLost) {
    LaunchOnDevice(1);
    SignIn("hero@arena.test");
    BreakTheServer();

    ExpectLine("BoardButton", "LeaderboardScreen/Status", "LEADERBOARD UNAVAILABLE — TRY AGAIN LATER");
    EXPECT_EQ(TextOf("MyRow"), "");
    Search("SearchInput", "SearchButton", "LeaderboardScreen/Status", "SEARCH UNAVAILABLE — TRY AGAIN LATER");
    ExpectLine("GuildButton", "GuildScreen/Status", "GUILDS UNAVAILABLE — TRY AGAIN LATER");
    EXPECT_FALSE(IsShown("BrowseGroup") || IsShown("HomeGroup"));
    ExpectLine("FriendsButton", "FriendsScreen/Status", "FRIENDS UNAVAILABLE — TRY AGAIN LATER");
    Search("AddInput", "AddButton", "FriendsScreen/Status",
           "NO PLAYER FOUND\n(PLAYERS APPEAR AFTER THEIR FIRST RANKED MATCH)");

    // Without the server a ranked match is played against a bot and rated on the device.
    Tap("CloseButton");
    Tap("RankedButton");
    ASSERT_TRUE(Await([] { return !IsShown("CancelButton"); }));
    EXPECT_THAT(TextOf("LobbyScreen/Opponent"), EndsWith("   ·   BOT"));
    AwaitMatch();
    PaintBoard(Core::Team::Blue);
    ASSERT_TRUE(Await([] { return IsShown("GameOverPanel"); }));
    EXPECT_THAT(TextOf("RewardsText"), StartsWith("ELO +"));
    const Data::PlayerProfile earned = Profile();
    EXPECT_GT(earned.rank, 1000);
    KeepRunning(0.5);
    // A frame that blocked on the silent server would last about the 2 seconds of the stall limit,
    // twice what is allowed here.
    EXPECT_LT(longestFrameSeconds, 1.0) << "a frame waited on the network";

    Tap("HomeButton");
    ASSERT_TRUE(Await([] { return IsShown("HomeScreen"); }));
    // The same device number opens the same folder. The outage still lasts, so the coins and the
    // rank can only come from what the device stored.
    LaunchOnDevice(1);
    EXPECT_TRUE(Core::AccountService::IsSignedIn());
    EXPECT_EQ(StoredProfile().coins, earned.coins);
    EXPECT_EQ(StoredProfile().rank, earned.rank);
    EXPECT_EQ(TextOf("HomeScreen/Amount"), std::to_string(earned.coins));
}

// GoogleTest makes the result part of the test's name, so it may hold only letters, digits and
// underscores.
std::string NameOf(const testing::TestParamInfo<Outage>& outage) {
    constexpr const char* names[] = {"Killed", "Silent", "NotJson", "NotHttp"};
    return names[static_cast<int>(outage.param)];
}

INSTANTIATE_TEST_SUITE_P(, FailuresOnline,
                         testing::Values(Outage::Killed, Outage::Silent, Outage::NotJson, Outage::NotHttp), NameOf);

using ReloadOnline = OnlineTest;

TEST_F(ReloadOnline, AReloadWithRequestsInFlightHangsThemUpUnheard) {
    LaunchOnDevice(1);
    SignIn("hero@arena.test");
    FakeServer silent;
    host.device.documentUrl = silent.Url();
    Tap("BoardButton");
    TypeInto("SearchInput", "hero");
    Tap("SearchButton");
    Tap("CloseButton");
    Tap("GuildButton");
    Tap("CloseButton");
    Tap("FriendsButton");
    Tap("CloseButton");
    Tap("RankedButton");
    // The leaderboard, the search, the guild, the friends and the ranked queue.
    ASSERT_TRUE(Await([&] { return silent.Requests() >= 5; })) << silent.Requests();

    // As when a match ends: every screen that asked is gone, and hangs up.
    Engine::Scene::Reload();
    // This fixture keeps the patient stall limit of 10 seconds. Waiting only 5 makes sure that the
    // hang-ups come from the reload and not from requests that gave up by themselves.
    EXPECT_TRUE(Await([&] { return silent.HungUp() == silent.Requests(); }, 5))
        << silent.HungUp() << " of " << silent.Requests();
    KeepRunning(0.5);
    EXPECT_TRUE(IsShown("HomeScreen"));
    EXPECT_TRUE(Core::AccountService::IsSignedIn());
    EXPECT_LT(longestFrameSeconds, 1.0) << "a frame waited on the network";

    // The new scene's screens ask again and hear their own answers.
    host.device.documentUrl = server.Url() + "/";
    Tap("BoardButton");
    EXPECT_TRUE(Await([] { return TextOf("MyRow") == "PLAY A RANKED MATCH TO GET PLACED"; }))
        << TextOf("LeaderboardScreen/Status");
}

} // namespace
} // namespace Tavrin::Tests
