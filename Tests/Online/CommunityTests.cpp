#include "Scripts/Core/Services/AccountService.h"
#include "Tests/Online/OnlineTest.h"

#include <SQLiteCpp/Database.h>

namespace Tavrin::Tests {
namespace {

using testing::EndsWith;

class CommunityOnline : public OnlineTest {
protected:
    // Another player, who has played a ranked match and so can be found.
    std::string RankedPlayer(const std::string& email) {
        const Json player = SignInElsewhere(email);
        PlayRankedElsewhere(player["session"], 1);
        return player["session"];
    }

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
    TypeInto("SearchInput", "  MIR ");
    Tap("SearchButton");
    ASSERT_TRUE(Await([] { return TextOf("MyRow") == "TAP A PLAYER TO ADD THEM AS A FRIEND"; }));
    EXPECT_EQ(TextOf("RowL0") + "," + TextOf("RowL1") + "," + TextOf("RowL2"), "MIRA,MIRANDA,");
    EXPECT_FALSE(IsShown("RowHit2"));
    Tap("RowHit1");
    ASSERT_TRUE(Await([] { return TextOf("LeaderboardScreen/Status") == "MIRANDA ADDED TO FRIENDS!"; }));

    OpenFrom("FriendsButton", "FriendsScreen");
    EXPECT_EQ(TextOf("Friend0/Label"), "MIRANDA");
    EXPECT_THAT(TextOf("Friend0/Stats"), EndsWith("1 RANKED GAMES"));
    EXPECT_FALSE(IsShown("Friend1"));

    TypeInto("AddInput", "mira");
    Tap("AddButton");
    ASSERT_TRUE(Await([] { return IsShown("Friend1"); }));
    EXPECT_EQ(TextOf("AddInput/Text"), "");
    // Friends are listed best first.
    const std::string labels[] = {TextOf("Friend0/Label"), TextOf("Friend1/Label")};
    EXPECT_THAT(labels, testing::UnorderedElementsAre("MIRA", "MIRANDA"));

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
    EXPECT_EQ(TextOf("Guild0/Stats"), "1/20 MEMBERS   ·   0 MATCHES THIS WEEK");
    TypeInto("NameInput", "Dawn Riders");
    TypeInto("TagInput", "DR");
    Tap("CreateButton");
    ASSERT_TRUE(Await([] { return IsShown("HomeGroup"); }));
    EXPECT_EQ(TextOf("Header"), "DAWN RIDERS  [DR]");
    EXPECT_EQ(TextOf("MemberL0"), "HERO");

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
        SQLite::Database database(server.DatabaseFile(), SQLite::OPEN_READWRITE);
        database.exec("UPDATE guilds SET matches = 10; UPDATE contributions SET matches = 3 WHERE player = "
                      "(SELECT id FROM players WHERE name = 'hero')");
    }
    server.Start(server.Port());

    OpenFrom("GuildButton", "GuildScreen");
    EXPECT_EQ(TextOf("Week"), "THIS WEEK: 10 RANKED MATCHES   ·   YOURS: 3");
    ASSERT_TRUE(IsShown("Tier0/Claim"));
    EXPECT_EQ(TextOf("Tier1/State"), "10/30");
    const int coins = Profile().coins;
    Tap("Tier0/Claim");
    ASSERT_TRUE(Await([] { return TextOf("Tier0/State") == "CLAIMED"; }));
    EXPECT_FALSE(IsShown("Tier0/Claim"));
    EXPECT_EQ(Profile().coins, coins + 100);
    EXPECT_EQ(StoredProfile().coins, coins + 100);

    const HttpReply again =
        server.Post("/api/guild.php", Json{{"session", Core::AccountService::Session()}, {"action", "claim"}}.dump());
    EXPECT_EQ(again.status, 409) << again.body;
    OpenFrom("GuildButton", "GuildScreen");
    EXPECT_EQ(TextOf("Tier0/State"), "CLAIMED");
    EXPECT_EQ(Profile().coins, coins + 100);
}

} // namespace
} // namespace Tavrin::Tests
