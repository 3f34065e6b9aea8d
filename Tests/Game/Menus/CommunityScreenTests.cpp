/*
 * Plays the leaderboard, friends and guild screens by taps and typing, with the test itself in the
 * backend's place. A tap opens a request in host.http.exchanges, the test answers it, and then it
 * reads the texts, the sounds or the body of the next request. Replies go to the newest request
 * unless a test keeps an index, so answers must follow the order in which the screens ask. Tests
 * of refused input compare the number of requests before and after, which shows that nothing was
 * sent.
 */
#include "Engine/Ui/Image.h"
#include "Engine/Ui/InputField.h"
#include "Engine/Ui/Text.h"
#include "Scripts/UI/Menus/MenuLayout.h"
#include "Tests/Game/Menus/MenuTest.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Tavrin::Tests {
namespace {

using namespace Engine;
using testing::HasSubstr;

class CommunityScreens : public MenuTest {
protected:
    // Ends the newest request.
    void Answer(int status, const std::string& body) {
        // There must be a request, and it must still wait for its reply. A tap that sends nothing
        // would leave an older exchange at the back.
        host.http.exchanges.back().Answer(status, body);
        // The run lets the game take the reply in and send what follows from it, so two calls in a
        // row can answer two different requests.
        host.RunFor(0.1f);
    }

    // Notes the text if a colour tag in it was obeyed rather than shown.
    void ExpectLiteral(const std::string& path) {
        // Only the start of the closing tag is looked for, because the screens put many words in
        // capitals and the tag may not come back letter for letter.
        EXPECT_THAT(TextOf(path), HasSubstr("</")) << path;
        // A tag that was obeyed leaves its colour on the glyphs it encloses, so one glyph with a
        // colour of its own is enough to fail.
        for (const auto& glyph : TextAt(path).LayoutIn(RectOf(path).Size()).Glyphs())
            EXPECT_FALSE(glyph.color) << path << " is coloured by its own words: " << TextOf(path);
    }

    // Opens the guild screen from home or from another open screen and answers its first request
    // with the given state. With "inGuild" false the screen goes on to ask for the list of guilds,
    // and the caller has to answer that next.
    void OpenGuildScreen(const std::string& state) {
        if (!IsShown("HomeScreen"))
            Tap("CloseButton");
        Tap("GuildButton");
        Answer(200, state);
    }

    // Types into an emptied box.
    void Retype(const std::string& path, std::string text) {
        Find(path).Get<InputField>()->SetValue("");
        TypeInto(path, std::move(text));
    }

    void Reopen(const std::string& button) {
        Tap("CloseButton");
        Tap(button);
    }

    std::size_t Requests() const { return host.http.exchanges.size(); }
    std::string LastBody() const { return host.http.exchanges.back().request.jsonBody.value_or(""); }

    // Players named as given, rated 1500 downwards, as a JSON list; "sub" is "s" and the place in the list.
    static std::string Players(const std::vector<std::string>& names, const std::string& extra = "") {
        // The first player gets "s0" and 1500, the second "s1" and 1499. Names go in unescaped,
        // and `extra` is raw JSON placed after the rating, so it has to begin with a comma.
        std::string list;
        for (std::size_t i = 0; i < names.size(); ++i)
            list += fmt::format(R"({}{{"sub":"s{}","name":"{}","elo":{}{}}})", i ? "," : "", i, names[i],
                                1500 - static_cast<int>(i), extra);
        return "[" + list + "]";
    }
};

TEST_F(CommunityScreens, WordsFromTheNetworkAreShownAsTheyCameAndNeverAsColours) {
    // The text holds no quotes or backslashes, so it can be set into the JSON below as it is.
    const std::string marked = "<color=#FF0000>x</color>";
    // The host and the version are set before the launch, as the update is asked about on the way
    // in. The reply's 42 is above the device's 41, which brings up the update screen with its
    // notes.
    host.device.settings["update-host"] = "https://get.test";
    host.device.versionCode = 41;
    Launch();
    Answer(200, R"({"versionCode":42,"notes":")" + marked + R"("})");
    ExpectLiteral("UpdateScreen/Body");
    Tap("LaterButton");
    SignInAs("ada");

    const std::string player = R"({"sub":"p","name":")" + marked + R"(","guildTag":")" + marked + R"("})";
    const std::string refusal = R"({"ok":false,"error":")" + marked + R"("})";
    Tap("BoardButton");
    Answer(200, R"({"ok":true,"players":[)" + player + "]}");
    ExpectLiteral("RowL0");
    TypeInto("SearchInput", "xx");
    Tap("SearchButton");
    Answer(200, R"({"ok":true,"results":[)" + player + "]}");
    ExpectLiteral("RowL0");
    Tap("RowHit0");
    Answer(409, refusal);
    ExpectLiteral("LeaderboardScreen/Status");

    Tap("CloseButton");
    Tap("FriendsButton");
    Answer(200, R"({"ok":true,"friends":[)" + player + "]}");
    ExpectLiteral("Friend0/Label");
    TypeInto("AddInput", "xx");
    Tap("AddButton");
    // Finding a player sends the request to add them at once, so the refusal after this reply
    // answers that second request.
    Answer(200, R"({"ok":true,"results":[)" + player + "]}");
    Answer(409, refusal);
    ExpectLiteral("FriendsScreen/Status");

    OpenGuildScreen(R"({"ok":true,"inGuild":false})");
    Answer(200, R"({"ok":true,"guilds":[{"id":"g","name":")" + marked + R"(","tag":")" + marked + R"("}]})");
    ExpectLiteral("Guild0/Label");
    Tap("CreateButton");
    Answer(409, refusal);
    ExpectLiteral("GuildScreen/Status");

    OpenGuildScreen(R"({"ok":true,"inGuild":true,"name":")" + marked + R"(","tag":")" + marked +
                    R"(","members":[{"name":")" + marked + R"("}],"tiers":[{"need":1,"claimable":true}]})");
    ExpectLiteral("Header");
    ExpectLiteral("MemberL0");
    Tap("Tier0/Claim");
    Answer(409, refusal);
    ExpectLiteral("GuildScreen/Status");
}

TEST_F(CommunityScreens, AGuildListThatFailsSaysSoRatherThanThatThereAreNoGuilds) {
    // A reply that is ok but has no list counts as an empty one, while "ok" false is a failure
    // even with guilds in it. Status 0 marks the case where the request itself fails.
    const struct {
        int status;
        const char* body;
        const char* line;
    } cases[] = {
        {200, R"({"ok":true,"guilds":[]})", "NO GUILDS YET — FOUND THE FIRST ONE!"},
        {200, R"({"ok":true})", "NO GUILDS YET — FOUND THE FIRST ONE!"},
        {200, R"({"ok":false,"guilds":[{"id":"g","name":"Owls","tag":"OWL"}]})",
         "GUILDS UNAVAILABLE — TRY AGAIN LATER"},
        {503, "<html>busy</html>", "GUILDS UNAVAILABLE — TRY AGAIN LATER"},
        {0, "", "GUILDS UNAVAILABLE — TRY AGAIN LATER"},
    };
    Launch();
    SignInAs("ada");
    for (const auto& c : cases) {
        OpenGuildScreen(R"({"ok":true,"inGuild":false})");
        // Each round first fills the list, so the check that Guild0 is gone proves that the old
        // row was cleared and not merely never drawn.
        Answer(200, R"({"ok":true,"guilds":[{"id":"g","name":"Owls","tag":"OWL"}]})");
        ASSERT_TRUE(IsShown("Guild0"));
        // Asked again, the list fails or comes back empty.
        OpenGuildScreen(R"({"ok":true,"inGuild":false})");
        if (c.status == 0)
            host.http.exchanges.back().Fail("no route");
        else
            host.http.exchanges.back().Answer(c.status, c.body);
        host.RunFor(0.1f);
        EXPECT_EQ(TextOf("GuildScreen/Status"), c.line) << c.status << " " << c.body;
        EXPECT_FALSE(IsShown("Guild0")) << c.body;
        EXPECT_TRUE(IsShown("NameInput")) << "a guild can still be founded";
    }
}

TEST_F(CommunityScreens, TheBoardShowsTwelveRowsAndASearchTakesThemOverUntilTheScreenIsOpenedAgain) {
    const std::string status = "LeaderboardScreen/Status";
    std::vector<std::string> twenty(20, "lee");
    // A player without a name is listed as PLAYER.
    twenty[1] = "";
    Launch();
    SignInAs("ada");
    Tap("BoardButton");
    EXPECT_EQ(TextOf(status), "LOADING…");
    // A rank of 0 means not placed yet, which the player's own row turns into an invitation to
    // play.
    Answer(200, R"({"ok":true,"myRank":0,"players":)" + Players(twenty) + "}");
    EXPECT_EQ(TextOf(status), "");
    EXPECT_EQ(TextOf("RowL0"), "1.   LEE");
    EXPECT_EQ(TextOf("RowL1"), "2.   PLAYER");
    EXPECT_EQ(TextOf("RowL11"), "12.   LEE");
    EXPECT_EQ(TextOf("RowR0"), "PLATINUM II   1500");
    EXPECT_EQ(TextOf("MyRow"), "PLAY A RANKED MATCH TO GET PLACED");
    EXPECT_FALSE(IsShown("RowHit0")) << "the ranking is not for tapping";

    const std::size_t asked = Requests();
    // The spaces don't count: four characters are typed, but only one letter is left, below the
    // least of two.
    TypeInto("SearchInput", "  a ");
    Tap("SearchButton");
    EXPECT_EQ(TextOf(status), "TYPE AT LEAST 2 LETTERS TO SEARCH");
    EXPECT_EQ(Requests(), asked);

    Retype("SearchInput", "be");
    Tap("SearchButton");
    EXPECT_EQ(TextOf(status), "SEARCHING…");
    EXPECT_THAT(LastBody(), HasSubstr(R"("query":"be")"));
    Answer(200, R"({"ok":true,"results":)" + Players({"bea", "ben"}, R"(,"guildTag":"owl")") + "}");
    EXPECT_EQ(TextOf("MyRow"), "TAP A PLAYER TO ADD THEM AS A FRIEND");
    EXPECT_EQ(TextOf("RowL1"), "BEN  [owl]");
    // Two results fill rows 0 and 1 only, so row 2 must lose the LEE that the board had put there.
    // The joined texts are empty only if both halves of the row are.
    EXPECT_EQ(TextOf("RowL2") + TextOf("RowR2"), "");
    EXPECT_TRUE(IsShown("RowHit1"));
    EXPECT_FALSE(IsShown("RowHit2"));
    // Drops the sounds made so far, so that the comparison below sees only the tap and the
    // success.
    TakeSounds();
    Tap("RowHit1");
    EXPECT_THAT(LastBody(), HasSubstr(R"("sub":"s1")"));
    Answer(200, R"({"ok":true})");
    EXPECT_EQ(TextOf(status), "BEN ADDED TO FRIENDS!");
    EXPECT_EQ(TakeSounds(), (Texts{"click 1", "win 0.4"}));
    Tap("RowHit0");
    Answer(409, R"({"ok":false,"error":"already friends"})");
    EXPECT_EQ(TextOf(status), "ALREADY FRIENDS");

    // A board that is still on its way when a search has answered is not shown.
    Reopen("BoardButton");
    EXPECT_EQ(TextOf("SearchInput/Text"), "");
    EXPECT_FALSE(IsShown("RowHit0"));
    // The board's request is kept by its index, because the search adds a newer one and is
    // answered first.
    const std::size_t board = Requests() - 1;
    TypeInto("SearchInput", "zed");
    Tap("SearchButton");
    Answer(200, R"({"ok":true,"results":[]})");
    EXPECT_EQ(TextOf(status), "NO PLAYER MATCHING \"ZED\"\n(PLAYERS APPEAR AFTER THEIR FIRST RANKED MATCH)");
    // This late board has twenty players, so RowL0 would read LEE if the screen still took it.
    host.http.exchanges[board].Answer(200, R"({"ok":true,"myRank":4,"myElo":1200,"players":)" + Players(twenty) + "}");
    host.RunFor(0.1f);
    EXPECT_EQ(TextOf("RowL0"), "");
    EXPECT_EQ(TextOf("MyRow"), "TAP A PLAYER TO ADD THEM AS A FRIEND");

    Reopen("BoardButton");
    // The player's own place comes from the reply's rank and not from the list, so it shows even
    // when the list is empty.
    Answer(200, R"({"ok":true,"myRank":4,"myElo":1200,"players":[]})");
    EXPECT_EQ(TextOf(status), "NO RANKED PLAYERS YET.\nSIGN IN AND PLAY RANKED TO CLAIM THE TOP SPOT!");
    EXPECT_EQ(TextOf("MyRow"), "YOUR RANK: #4   ·   1200 ELO");
}

TEST_F(CommunityScreens, AGuestSeesTheBoardButNeitherAPlaceOnItNorASearch) {
    host.device.documentUrl = "https://arena.test/";
    EnterAsGuest();
    Tap("BoardButton");
    // The reply carries a rank on purpose: for a guest the call to sign in takes the place of even
    // a real rank.
    Answer(200, R"({"ok":true,"myRank":3,"myElo":1400,"players":)" + Players({"lee"}) + "}");
    EXPECT_EQ(TextOf("RowL0"), "1.   LEE");
    EXPECT_EQ(TextOf("MyRow"), "SIGN IN WITH GOOGLE TO JOIN THE LEADERBOARD");
    const std::size_t asked = Requests();
    // Two letters are enough for a search, so it is the missing sign-in that stops this one.
    TypeInto("SearchInput", "le");
    Tap("SearchButton");
    EXPECT_EQ(TextOf("LeaderboardScreen/Status"), "SIGN IN TO SEARCH FOR PLAYERS");
    EXPECT_EQ(Requests(), asked);
}

TEST_F(CommunityScreens, AFriendIsAddedByTheirWholeNameOrElseTheFirstFound) {
    // For "ann", the first list has two whole matches when case is ignored, and the earlier one,
    // "s1", is taken over ANNA before it. The second list has no whole match, so its first entry,
    // "s0", is taken.
    const struct {
        std::vector<std::string> found;
        const char* chosen;
    } cases[] = {
        {{"ANNA", "Ann", "ann"}, R"("sub":"s1")"},
        {{"ANNABEL", "ANNE"}, R"("sub":"s0")"},
    };
    Launch();
    SignInAs("ada");
    Tap("FriendsButton");
    std::vector<std::string> fourteen(14, "pal");
    Answer(200, R"({"ok":true,"friends":)" + Players(fourteen, R"(,"games":7,"guildTag":"owl")") + "}");
    EXPECT_TRUE(IsShown("Friend9"));
    EXPECT_EQ(TextOf("Friend9/Label"), "PAL  [owl]");
    EXPECT_EQ(TextOf("Friend0/Stats"), "PLATINUM II   ·   1500 ELO   ·   7 RANKED GAMES");

    const std::size_t asked = Requests();
    TypeInto("AddInput", " a ");
    Tap("AddButton");
    EXPECT_EQ(TextOf("FriendsScreen/Status"), "TYPE AT LEAST 2 LETTERS OF THEIR NAME");
    EXPECT_EQ(Requests(), asked);
    for (const auto& c : cases) {
        Retype("AddInput", "ann");
        Tap("AddButton");
        Answer(200, R"({"ok":true,"results":)" + Players(c.found) + "}");
        // The player has been found, but the request to add them is still open, so the line stays.
        EXPECT_EQ(TextOf("FriendsScreen/Status"), "SEARCHING…");
        EXPECT_THAT(LastBody(), HasSubstr(R"("action":"add")"));
        EXPECT_THAT(LastBody(), HasSubstr(c.chosen)) << c.found.front();
        Answer(200, R"({"ok":true})");
        EXPECT_EQ(TextOf("AddInput/Text"), "");
        EXPECT_THAT(LastBody(), HasSubstr(R"("action":"friends")")) << "the list is asked for again";
        // The empty list also removes the rows of the friends shown before.
        Answer(200, R"({"ok":true,"friends":[]})");
        EXPECT_EQ(TextOf("FriendsScreen/Status"), "NO FRIENDS YET — ADD ONE BY NAME, OR FROM THE LEADERBOARD");
        EXPECT_FALSE(IsShown("Friend0"));
    }
}

TEST_F(CommunityScreens, AGuildListOffersRoomOnlyWhereThereIsRoomAndARefusalSaysWhy) {
    std::string guilds;
    // Guild 1 has 20 members, which is full, and the others have 19, one place short of it. The
    // index also serves as the week's matches, so each row's numbers can be told apart.
    for (int i = 0; i < 11; ++i)
        guilds += fmt::format(R"({}{{"id":"g{}","name":"owls {}","tag":"o{}","members":{},"weekly":{}}})", i ? "," : "",
                              i, i, i, i == 1 ? 20 : 19, i);
    Launch();
    SignInAs("ada");
    OpenGuildScreen(R"({"ok":true,"inGuild":false})");
    EXPECT_THAT(LastBody(), HasSubstr(R"("action":"browse")"));
    Answer(200, R"({"ok":true,"guilds":[)" + guilds + "]}");
    EXPECT_EQ(TextOf("GuildScreen/Status"), "JOIN A GUILD, OR FOUND YOUR OWN");
    EXPECT_TRUE(IsShown("Guild7"));
    EXPECT_EQ(TextOf("Guild7/Label"), "OWLS 7  [o7]");
    EXPECT_EQ(TextOf("Guild1/Stats"), "20/20 MEMBERS   ·   1 MATCHES THIS WEEK");
    EXPECT_FALSE(IsPressable("Guild1/Join")) << "a full guild takes nobody";
    EXPECT_TRUE(IsPressable("Guild0/Join"));

    Tap("Guild7/Join");
    EXPECT_THAT(LastBody(), HasSubstr(R"("guildId":"g7")"));
    // A refusal without an error text gets the screen's own words. One with a text, as for the
    // taken name below, shows that text in capitals.
    Answer(409, R"({"ok":false})");
    EXPECT_EQ(TextOf("GuildScreen/Status"), "COULDN'T JOIN — TRY AGAIN LATER");

    // The name box keeps 20 characters, the two leading spaces among them, and the tag box keeps
    // four. The spaces at both ends are cut only when the request is made, which leaves 17
    // characters of the name.
    TypeInto("NameInput", "  The Night Owls Of The North ");
    TypeInto("TagInput", "owls!");
    EXPECT_EQ(Find("NameInput").Get<InputField>()->Value(), "  The Night Owls Of ");
    EXPECT_EQ(Find("TagInput").Get<InputField>()->Value(), "owls");
    Tap("CreateButton");
    EXPECT_THAT(LastBody(), HasSubstr(R"("name":"The Night Owls Of","tag":"owls")"));
    Answer(400, R"({"ok":false,"error":"that name is taken"})");
    EXPECT_EQ(TextOf("GuildScreen/Status"), "THAT NAME IS TAKEN");
    Tap("CreateButton");
    host.http.exchanges.back().Fail("no route");
    host.RunFor(0.1f);
    EXPECT_EQ(TextOf("GuildScreen/Status"), "COULDN'T CREATE — TRY AGAIN LATER");

    TakeSounds();
    Tap("CreateButton");
    Answer(200, R"({"ok":true})");
    EXPECT_EQ(TakeSounds(), (Texts{"click 1", "win 0.5"}));
    EXPECT_THAT(LastBody(), HasSubstr(R"("action":"info")")) << "the guild is asked for again";
}

TEST_F(CommunityScreens, AGuestIsAskedToSignInForAGuildOrFriendsAndNothingIsSent) {
    host.device.documentUrl = "https://arena.test/";
    EnterAsGuest();
    // Counted after the guest has entered, so requests made on the way in don't matter.
    const std::size_t asked = Requests();
    Tap("GuildButton");
    EXPECT_EQ(TextOf("GuildScreen/Status"), "SIGN IN TO JOIN A GUILD");
    EXPECT_FALSE(IsShown("BrowseGroup") || IsShown("HomeGroup"));
    Reopen("FriendsButton");
    EXPECT_EQ(TextOf("FriendsScreen/Status"), "SIGN IN TO ADD FRIENDS");
    // The name is long enough to search for, yet a guest gets the answer for no match without a
    // request.
    TypeInto("AddInput", "ann");
    Tap("AddButton");
    EXPECT_EQ(TextOf("FriendsScreen/Status"), "NO PLAYER FOUND\n(PLAYERS APPEAR AFTER THEIR FIRST RANKED MATCH)");
    EXPECT_EQ(Requests(), asked);
}

TEST_F(CommunityScreens, AGuildShowsEachTiersStateAndPaysAClaimThatAnswersAfterThePlayerLeft) {
    // Eight of the twelve members get a row, the last being MemberR7 with 1500 - 7 = 1493, and the
    // other four are counted in "+4 MORE".
    std::vector<std::string> twelve(12, "mate");
    // With 30 matches the tier of 10 can be claimed and the tier of 50 reads 30/50. Two matches of
    // the player's own against the three needed give the hint to play 1 more.
    const std::string home = R"({"ok":true,"inGuild":true,"name":"Owls","tag":"","total":30,"myContrib":2,)"
                             R"("minContrib":3,"members":)" +
                             Players(twelve, R"(,"contrib":1)") +
                             R"(,"tiers":[{"need":10,"coins":100,"claimable":true},)"
                             R"({"need":50,"coins":150}]})";
    Launch();
    SignInAs("ada");
    OpenGuildScreen(home);
    EXPECT_EQ(TextOf("GuildScreen/Status"), "");
    EXPECT_EQ(TextOf("Header"), "OWLS  []");
    EXPECT_EQ(TextOf("Week"), "THIS WEEK: 30 RANKED MATCHES   ·   YOURS: 2   (PLAY 1 MORE TO CLAIM)");
    EXPECT_TRUE(IsShown("Tier0/Claim"));
    EXPECT_FALSE(IsShown("Tier0/State"));
    EXPECT_EQ(TextOf("Tier1/Label"), "50 MATCHES  →  +150 COINS EACH");
    EXPECT_EQ(TextOf("Tier1/State"), "30/50");
    EXPECT_FALSE(IsShown("Tier1/Claim"));
    EXPECT_FALSE(IsShown("Tier2"));
    EXPECT_EQ(TextOf("MemberR7"), "1493 ELO   ·   1 THIS WEEK");
    EXPECT_EQ(TextOf("More"), "+4 MORE");

    const int coins = Profile().coins;
    Tap("Tier0/Claim");
    EXPECT_THAT(LastBody(), HasSubstr(R"("tier":0)"));
    // The screen is closed while the claim is still open, so the reply has to pay out without it.
    Tap("CloseButton");
    TakeSounds();
    // The reply pays 150 where the tier list said 100, so the sum added, in memory and in storage,
    // must be the reply's.
    Answer(200, R"({"ok":true,"coins":150})");
    EXPECT_EQ(Profile().coins, coins + 150);
    EXPECT_EQ(StoredProfile().coins, coins + 150);
    EXPECT_EQ(TextOf("HomeScreen/Amount"), std::to_string(coins)) << "nothing on the screen changes";
    EXPECT_EQ(TakeSounds(), Texts{"win 0.6"});
    EXPECT_EQ(TextOf("GuildScreen/Status"), "");

    // With 60 matches the tier of 50 is reached but neither claimed nor claimable, which reads
    // PLAY MORE and not a count. The state has no members, so the rows of the earlier opening must
    // be emptied.
    OpenGuildScreen(R"({"ok":true,"inGuild":true,"total":60,"myContrib":3,"minContrib":3,)"
                    R"("tiers":[{"need":10,"claimed":true},{"need":50}]})");
    EXPECT_EQ(TextOf("Week"), "THIS WEEK: 60 RANKED MATCHES   ·   YOURS: 3");
    EXPECT_EQ(TextOf("Tier0/State"), "CLAIMED");
    EXPECT_EQ(Find("Tier0").Get<Image>()->color, UI::MenuLayout::RowInDeck);
    EXPECT_EQ(TextOf("Tier1/State"), "PLAY MORE");
    EXPECT_EQ(TextOf("MemberL0") + TextOf("More"), "");
}

} // namespace
} // namespace Tavrin::Tests
