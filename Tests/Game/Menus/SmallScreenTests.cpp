#include "Engine/Graphics/DrawList.h"
#include "Engine/Platform/Screen.h"
#include "Scripts/UI/UiKit.h"
#include "Tests/Game/Menus/MenuTest.h"

#include <cstring>

namespace Tavrin::Tests {
namespace {

using namespace Engine;

// Phones whose safe area is shorter than the tallest menus: a small one with a status bar and a navigation bar, a 9:16
// one whose camera cut-out reaches far down, and one with a system bar that leaves even less.
const Display SmallDisplays[] = {
    {"SmallWithBars", {.size = {360, 640}, .insets = {.top = 48, .bottom = 34}}},
    {"DeepCutOut", {.size = {1080, 1920}, .insets = {.top = 120}}},
    {"Cramped", {.size = {360, 640}, .insets = {.top = 96, .bottom = 64}}},
};

// Where the menus' columns fit: those of common shape and a cut-out shallower than any column's room to spare.
const Display RoomyDisplays[] = {
    Displays[0],
    Displays[1],
    {"ShallowCutOut", {.size = {1080, 1920}, .insets = {.top = 16}}},
};

constexpr std::pair<const char*, const char*> Destinations[] = {
    {"PacksButton", "ShopScreen"},        {"DeckButton", "DeckScreen"},    {"QuestsButton", "QuestsScreen"},
    {"TrophyButton", "TrophyScreen"},     {"GuildButton", "GuildScreen"},  {"FriendsButton", "FriendsScreen"},
    {"BoardButton", "LeaderboardScreen"}, {"RankedButton", "LobbyScreen"},
};

std::string WayBackFrom(std::string_view screen) {
    return std::string(screen) + (screen == "LobbyScreen" ? "/CancelButton" : "/CloseButton");
}

bool SameQuads(const DrawList& first, const DrawList& second) {
    const auto& a = first.Quads();
    const auto& b = second.Quads();
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(DrawList::Quad)) == 0;
}

class MenusOnDisplay : public MenuTest, public testing::WithParamInterface<Display> {
protected:
    MenusOnDisplay() { host.window = GetParam().window; }

    void ExpectInside(const std::string& screen, const std::string& shot = "") {
        ASSERT_EQ(OpenScreens().back(), screen);
        EXPECT_EQ(OutsideSafeArea(Find(screen)), Texts{}) << screen;
        Screenshot(std::string(GetParam().name) + "-" + (shot.empty() ? screen : shot));
    }

    // A guest's sign-in button breathes, a little more than a second a breath; at its largest it must stay inside
    // as well.
    void ExpectInsideThroughABreath() {
        constexpr int Steps = 26;
        ExpectInside("HomeScreen");
        for (int step = 0; step < Steps && OutsideSafeArea(Find("HomeScreen")).empty(); ++step)
            host.RunFor(0.05f);
        EXPECT_EQ(OutsideSafeArea(Find("HomeScreen")), Texts{}) << "as the sign-in button breathes";
    }

    // Every screen that home leads to, there and back by touch.
    void TourFromHome() {
        for (const auto& [button, screen] : Destinations) {
            Tap(button);
            ExpectInside(screen);
            Tap(WayBackFrom(screen));
            ASSERT_EQ(OpenScreens().back(), "HomeScreen") << "back from " << screen;
        }
    }

    // The frame of a screen's widgets laid on the safe area as it is, without fitting anything into it.
    static void LayFramePlainly(const std::string& screen) {
        const UI::Anchors safe{Screen::SafeArea().min / Screen::Size(), Screen::SafeArea().max / Screen::Size()};
        SceneObject& frame = Find(screen + "/SafeArea");
        UI::UiKit::SetRect(frame, safe, {0, 0}, {0, 0});
        frame.transform.scale = Vec2(1);
    }

    // Whether the screen is drawn exactly as it would be with its widgets laid out on the bare safe area.
    bool DrawnAsLaidPlainly(const std::string& screen) {
        const DrawList fitted = host.Draw();
        LayFramePlainly(screen);
        return SameQuads(fitted, host.Draw());
    }
};

using SmallScreen = MenusOnDisplay;
using RoomyScreen = MenusOnDisplay;

TEST_P(SmallScreen, EveryMenuFitsItsWidgetsIntoTheSafeAreaWhereTheyCanBeTapped) {
    host.device.settings["update-host"] = "https://get.test";
    host.device.versionCode = 41;
    Launch();
    ExpectInside("LoginScreen");
    host.http.exchanges.back().Answer(200, R"({"versionCode":42,"notes":"Night maps.","size":2621440})");
    host.Step();
    ExpectInside("UpdateScreen");
    Tap("LaterButton");

    Tap("GuestButton");
    ExpectInsideThroughABreath();
    TourFromHome();
    Tap("DeckButton");
    Tap("Row_Tank");
    ExpectInside("CardInfoScreen");
    Tap("CardInfoScreen/CloseButton");
    Tap("DeckScreen/CloseButton");

    Tap("AuthButton");
    SignInAs("Wilhelmina Wolkenstein");
    ExpectInside("HomeScreen", "SignedInHome");
    EXPECT_EQ(TextOf("AuthButton"), "SIGN OUT");
}

TEST_P(RoomyScreen, AMenuThatFitsIsDrawnAsItsLayoutStands) {
    Launch();
    EXPECT_TRUE(DrawnAsLaidPlainly("LoginScreen"));
    Tap("GuestButton");
    EXPECT_TRUE(DrawnAsLaidPlainly("HomeScreen"));
    for (const auto& [button, screen] : Destinations) {
        Tap(button);
        EXPECT_TRUE(DrawnAsLaidPlainly(screen)) << screen;
        Tap(WayBackFrom(screen));
    }
}

using TurnedScreen = MenuTest;

TEST_F(TurnedScreen, AShownMenuIsFittedAgainWhenTheSafeAreaShrinksAndComesBackAsItWas) {
    Launch();
    const DrawList before = host.Draw();
    Screen::Resize(SmallDisplays[2].window);
    host.Step();
    EXPECT_EQ(OutsideSafeArea(Find("LoginScreen")), Texts{});
    Tap("GuestButton");
    Tap("AuthButton");

    Screen::Resize(host.window);
    host.Step();
    EXPECT_TRUE(SameQuads(before, host.Draw()));
}

INSTANTIATE_TEST_SUITE_P(On, SmallScreen, testing::ValuesIn(SmallDisplays), Display::NameOf);
INSTANTIATE_TEST_SUITE_P(On, RoomyScreen, testing::ValuesIn(RoomyDisplays), Display::NameOf);

} // namespace
} // namespace Tavrin::Tests
