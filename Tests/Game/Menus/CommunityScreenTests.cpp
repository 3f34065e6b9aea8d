#include "Engine/Ui/Text.h"
#include "Tests/Game/Menus/MenuTest.h"

#include <gmock/gmock.h>

namespace Tavrin::Tests {
namespace {

using namespace Engine;
using testing::HasSubstr;

class CommunityScreens : public MenuTest {
protected:
    // Ends the newest request.
    void Answer(int status, const std::string& body) {
        host.http.exchanges.back().Answer(status, body);
        host.RunFor(0.1f);
    }

    // Notes the text if a colour tag in it was obeyed rather than shown.
    void ExpectLiteral(const std::string& path) {
        EXPECT_THAT(TextOf(path), HasSubstr("</")) << path;
        for (const auto& glyph : TextAt(path).LayoutIn(RectOf(path).Size()).Glyphs())
            EXPECT_FALSE(glyph.color) << path << " is coloured by its own words: " << TextOf(path);
    }

    void OpenGuildScreen(const std::string& state) {
        if (!IsShown("HomeScreen"))
            Tap("CloseButton");
        Tap("GuildButton");
        Answer(200, state);
    }
};

TEST_F(CommunityScreens, WordsFromTheNetworkAreShownAsTheyCameAndNeverAsColours) {
    const std::string marked = "<color=#FF0000>x</color>";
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

} // namespace
} // namespace Tavrin::Tests
