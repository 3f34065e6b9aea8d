/*
 * Plays through the leaderboard, friends and guild screens against a running server, with the
 * other players acting through direct calls to the backend. Each test prepares those players
 * first, then signs in on the device, drives the screens by taps and waits for the texts that the
 * server's answers bring. Where a state would take too many matches to reach, the server is
 * stopped, its database is changed by hand, and it starts again on the same port, after which a
 * screen has to be opened anew to show the change.
 */
#include "Scripts/Core/Services/AccountService.h"
#include "Tests/Online/OnlineTest.h"
#include "Tests/Support/TextFit.h"

#include <SQLiteCpp/Database.h>
#include <fmt/format.h>

#include <algorithm>

namespace Tavrin::Tests {
namespace {

using testing::EndsWith;

// The server's week starts on Monday: from a Wednesday noon on, a test's matches fall in one week.
class CommunityOnline : public OnlineTest {
protected:
    // Noon on that Wednesday leaves four and a half days before the next Monday, so the weekly
    // counts cannot reset in the middle of a test.
    CommunityOnline()
        : OnlineTest(PatientStallSeconds,
                     std::chrono::sys_days(std::chrono::year(2026) / 12 / 30) + std::chrono::hours(12)) {}

    // Another player, who has played a ranked match and so can be found.
    std::string RankedPlayer(const std::string& email) {
        const Json player = SignInElsewhere(email);
        PlayRankedElsewhere(player["session"], 1);
        return player["session"];
    }

    // Works from the home screen or from a screen one level above it, which is closed first.
    // Opening a screen that is already open therefore loads it again. The wait ends at whatever
    // status replaces the loading text, an error included, so callers check the content
    // themselves. A failed assertion here leaves this helper, not the test that called it.
    void OpenFrom(const std::string& button, const std::string& loadedScreen) {
        if (!IsShown("HomeScreen"))
            Tap("CloseButton");
        Tap(button);
        ASSERT_TRUE(Await([&] { return TextOf(loadedScreen + "/Status") != "LOADING…"; }));
    }
};

TEST_F(CommunityOnline, AFriendIsFoundAddedFromTheSearchOrByNameAndRemoved) {
    RankedPlayer("mira@arena.test");
    RankedPlayer("miranda@arena.test");
    LaunchOnDevice(1);
    SignIn("hero@arena.test");

    OpenFrom("BoardButton", "LeaderboardScreen");
    // The spaces and capitals are deliberate: the search has to find "mira" and "miranda" all the
    // same.
    TypeInto("SearchInput", "  MIR ");
    Tap("SearchButton");
    ASSERT_TRUE(Await([] { return TextOf("MyRow") == "TAP A PLAYER TO ADD THEM AS A FRIEND"; }));
    // The empty third label shows that exactly two players were found, and the row's hit area must
    // be gone with it.
    EXPECT_EQ(TextOf("RowL0") + "," + TextOf("RowL1") + "," + TextOf("RowL2"), "MIRA,MIRANDA,");
    EXPECT_FALSE(IsShown("RowHit2"));
    Tap("RowHit1");
    ASSERT_TRUE(Await([] { return TextOf("LeaderboardScreen/Status") == "MIRANDA ADDED TO FRIENDS!"; }));

    OpenFrom("FriendsButton", "FriendsScreen");
    EXPECT_EQ(TextOf("Friend0/Label"), "MIRANDA");
    EXPECT_THAT(TextOf("Friend0/Stats"), EndsWith("1 RANKED GAMES"));
    EXPECT_FALSE(IsShown("Friend1"));

    // This name is also the beginning of "miranda", who is a friend already, so adding by name has
    // to pick the exact match.
    TypeInto("AddInput", "mira");
    Tap("AddButton");
    ASSERT_TRUE(Await([] { return IsShown("Friend1"); }));
    EXPECT_EQ(TextOf("AddInput/Text"), "");
    // Friends are listed best first.
    const std::string labels[] = {TextOf("Friend0/Label"), TextOf("Friend1/Label")};
    EXPECT_THAT(labels, testing::UnorderedElementsAre("MIRA", "MIRANDA"));

    // The order depends on ratings that the ranked matches decided, so the row to remove is looked
    // up. The friend who is left then moves up to row 0.
    Tap(labels[0] == "MIRA" ? "Friend0/Remove" : "Friend1/Remove");
    ASSERT_TRUE(Await([] { return !IsShown("Friend1"); }));
    EXPECT_EQ(TextOf("Friend0/Label"), "MIRANDA");
    Tap("Friend0/Remove");
    ASSERT_TRUE(Await([] { return !IsShown("Friend0"); }));
    EXPECT_EQ(TextOf("FriendsScreen/Status"), "NO FRIENDS YET — ADD ONE BY NAME, OR FROM THE LEADERBOARD");

    TypeInto("AddInput", "nobody");
    Tap("AddButton");
    ASSERT_TRUE(Await([] { return TextOf("FriendsScreen/Status").starts_with("NO PLAYER FOUND"); }));
}

TEST_F(CommunityOnline, AGuildIsFoundedLeftJoinedAndItsContestTierPaysOnce) {
    const std::string mira = RankedPlayer("mira@arena.test");
    Call("guild.php", {{"session", mira}, {"action", "create"}, {"name", "Night Owls"}, {"tag", "owl"}});
    LaunchOnDevice(1);
    SignIn("hero@arena.test");

    OpenFrom("GuildButton", "GuildScreen");
    EXPECT_EQ(TextOf("GuildScreen/Status"), "JOIN A GUILD, OR FOUND YOUR OWN");
    ASSERT_TRUE(Await([] { return IsShown("Guild0"); }));
    EXPECT_EQ(TextOf("Guild0/Label"), "NIGHT OWLS  [owl]");
    // Mira's ranked match was played before she founded the guild, so it does not count towards
    // the guild's week.
    EXPECT_EQ(TextOf("Guild0/Stats"), "1/20 MEMBERS   ·   0 MATCHES THIS WEEK");
    TypeInto("NameInput", "Dawn Riders");
    TypeInto("TagInput", "DR");
    Tap("CreateButton");
    ASSERT_TRUE(Await([] { return IsShown("HomeGroup"); }));
    EXPECT_EQ(TextOf("Header"), "DAWN RIDERS  [DR]");
    EXPECT_EQ(TextOf("MemberL0"), "HERO");

    // The player is the sole member of Dawn Riders, so leaving empties it and Night Owls is the
    // one guild left to browse.
    Tap("LeaveButton");
    ASSERT_TRUE(Await([] { return IsShown("BrowseGroup"); }));
    ASSERT_TRUE(Await([] { return IsShown("Guild0"); }));
    EXPECT_FALSE(IsShown("Guild1")) << "the empty guild is gone";
    Tap("Guild0/Join");
    ASSERT_TRUE(Await([] { return IsShown("HomeGroup"); }));
    EXPECT_EQ(TextOf("Header"), "NIGHT OWLS  [owl]");
    EXPECT_EQ(TextOf("MemberL0") + "," + TextOf("MemberL1"), "MIRA,HERO");

    // Ten matches in the guild this week, three of them the player's, are more than a test should wait for.
    PlayRankedElsewhere(Core::AccountService::Session(), 1);
    server.Stop();
    {
        // The block closes this connection before the server opens the file again.
        SQLite::Database database(server.DatabaseFile(), SQLite::OPEN_READWRITE);
        // UPDATE changes existing rows and adds none, so the player's ranked match in the guild
        // has to come before this edit.
        database.exec("UPDATE guilds SET matches = 10; UPDATE contributions SET matches = 3 WHERE player = "
                      "(SELECT id FROM players WHERE name = 'hero')");
    }
    server.Start(server.Port());

    // The guild screen is still open with the old counts; going out and in again fetches the
    // edited ones.
    OpenFrom("GuildButton", "GuildScreen");
    EXPECT_EQ(TextOf("Week"), "THIS WEEK: 10 RANKED MATCHES   ·   YOURS: 3");
    ASSERT_TRUE(IsShown("Tier0/Claim"));
    EXPECT_EQ(TextOf("Tier1/State"), "10/30");
    // Read right before the claim, so that the difference of 100 is the tier's reward alone.
    const int coins = Profile().coins;
    Tap("Tier0/Claim");
    ASSERT_TRUE(Await([] { return TextOf("Tier0/State") == "CLAIMED"; }));
    EXPECT_FALSE(IsShown("Tier0/Claim"));
    EXPECT_EQ(Profile().coins, coins + 100);
    EXPECT_EQ(StoredProfile().coins, coins + 100);

    // The button is gone from the screen, so the second claim goes straight to the server, which
    // must refuse it by itself.
    const HttpReply again =
        server.Post("/api/guild.php", Json{{"session", Core::AccountService::Session()}, {"action", "claim"}}.dump());
    EXPECT_EQ(again.status, 409) << again.body;
    OpenFrom("GuildButton", "GuildScreen");
    EXPECT_EQ(TextOf("Tier0/State"), "CLAIMED");
    EXPECT_EQ(Profile().coins, coins + 100);
}

// The widest names that the backend makes (16 letters), in the alphabets that the game can draw, the widest guild names
// (20 letters) and tags (4), and ratings with the longest rank names.
TEST_F(CommunityOnline, ScreensFullOfTheLongestAndForeignNamesKeepEveryTextInPlace) {
    // Six entries share their first sixteen letters and differ, if at all, only past the length
    // that a name may have. The lookups below therefore use the names that the backend answered
    // with, not these.
    const std::vector<std::string> wanted = {"wwwwwwwwwwwwwwww",  "wwwwwwwwwwwwwwwwa", "wwwwwwwwwwwwwwwwb",
                                             "wwwwwwwwwwwwwwwwc", "wwwwwwwwwwwwwwwwd", "mmmmmmmmmmmmmmmm",
                                             "ŻŹĆŃĄŚŁĘÓżźćńąśł",  "ЩЖЮЩЖЮЩЖЮЩЖЮЩЖЮ",   "ΩΨΦΩΨΦΩΨΦΩΨΦΩΨΦ",
                                             "ÄÖÜÉÈÊÂÅÆØÇÑÃÕÝŸ",  "ßßßßßßßßßßßßßßßß",  "wwwwwwwwwwwwwwwwe"};
    std::vector<Json> players;
    for (const std::string& local : wanted) {
        players.push_back(SignInElsewhere(local + "@arena.test"));
        PlayRankedElsewhere(players.back()["session"], 1);
    }
    const auto guild = [&](const Json& founder, const std::string& name, const std::string& tag) {
        Call("guild.php", {{"session", founder["session"]}, {"action", "create"}, {"name", name}, {"tag", tag}});
    };
    guild(players[0], "WWWWWWWWWWWWWWWWWWWW", "WWWW");
    guild(players[9], "ŻÓŁWIE ŻÓŁWIE ŻÓŁWIE", "ŻÓŁW");
    guild(players[10], "ЩИТ И МЕЧ ЩИТ И МЕЧ", "ЩИТ");
    guild(players[11], "WWWWWWWWWWWWWWWWWWW2", "WWW2");
    // The id needed for joining is found by its tag in the list, asked for by a player who has no
    // guild yet.
    const Json listed = Call("guild.php", {{"session", players[1]["session"]}, {"action", "browse"}});
    const auto widest = std::find_if(listed["guilds"].begin(), listed["guilds"].end(),
                                     [](const Json& g) { return g["tag"] == "WWWW"; });
    ASSERT_NE(widest, listed["guilds"].end()) << listed;
    for (std::size_t i = 1; i <= 8; ++i)
        Call("guild.php", {{"session", players[i]["session"]}, {"action", "join"}, {"guildId", (*widest)["id"]}});
    server.Stop();
    {
        // Past the start of the longest rank name, and a full week.
        SQLite::Database database(server.DatabaseFile(), SQLite::OPEN_READWRITE);
        // Ratings fall with the id, so the leaderboard follows the order of signing up: id 1 gets
        // 1498, id 2 gets 1497. The device's own player signs in later and is not touched by this.
        database.exec("UPDATE players SET elo = 1499 - id; UPDATE guilds SET matches = 99999");
    }
    server.Start(server.Port());

    LaunchOnDevice(1);
    SignIn("wwwwwwwwwwwwwwwwz@arena.test");
    for (const Json& player : players) {
        const Json found =
            Call("social.php",
                 {{"session", Core::AccountService::Session()}, {"action", "lookup"}, {"query", player["name"]}});
        // A lookup can also bring up names that merely begin alike, so the exact one is picked out
        // before adding.
        const auto same = std::find_if(found["results"].begin(), found["results"].end(),
                                       [&](const Json& result) { return result["name"] == player["name"]; });
        ASSERT_NE(same, found["results"].end()) << found;
        Call("social.php", {{"session", Core::AccountService::Session()}, {"action", "add"}, {"sub", (*same)["sub"]}});
    }
    const auto inspect = [&](const std::string& screen, const std::string& stop) {
        // An expectation rather than an assertion, so that the screenshot is taken even when a
        // text is out of place.
        EXPECT_EQ(MisplacedTexts(Find(screen)), std::vector<std::string>{}) << stop;
        Screenshot("online-" + stop);
    };

    OpenFrom("BoardButton", "LeaderboardScreen");
    EXPECT_EQ(TextOf("RowL0"), "1.   WWWWWWWWWWWWWWWW");
    EXPECT_EQ(TextOf("RowR0"), "PLATINUM III   1498");
    // Row 11 is the twelfth, so every player prepared above has a row when the layout is measured.
    ASSERT_TRUE(IsShown("RowL11"));
    inspect("LeaderboardScreen", "leaderboard");
    TypeInto("SearchInput", "ww");
    Tap("SearchButton");
    ASSERT_TRUE(Await([] { return TextOf("MyRow") == "TAP A PLAYER TO ADD THEM AS A FRIEND"; }));
    EXPECT_THAT(TextOf("RowL0"), EndsWith("]"));
    inspect("LeaderboardScreen", "search");

    OpenFrom("FriendsButton", "FriendsScreen");
    ASSERT_TRUE(IsShown("Friend9"));
    inspect("FriendsScreen", "friends");

    OpenFrom("GuildButton", "GuildScreen");
    ASSERT_TRUE(Await([] { return IsShown("Guild3"); }));
    inspect("GuildScreen", "guilds");
    // All four guilds have the same number of matches, so the test does not rely on their order.
    // The tag picks one row, since "[WWW2]" does not match.
    for (int row = 0; row < 4; ++row) {
        if (TextOf(fmt::format("Guild{}/Label", row)).ends_with("[WWWW]"))
            Tap(fmt::format("Guild{}/Join", row));
    }
    ASSERT_TRUE(Await([] { return IsShown("HomeGroup"); }));
    // The founder, the eight who joined and the device's player make ten members: eight have rows
    // and two are summed up here.
    EXPECT_EQ(TextOf("More"), "+2 MORE");
    inspect("GuildScreen", "guild");
}

} // namespace
} // namespace Tavrin::Tests
