/*
 * Walks through the menus on several displays and checks that texts fit their places and that
 * widgets keep out of notches and system bars. The same two tours serve a new player, a veteran
 * and a profile of extreme values, with the player's label put before each stop's name. A tour
 * expects the home screen to be open; the one through the shop ends in the lobby and therefore
 * comes last in its test. A second fixture visits the screens on one phone with a notch.
 */
#include "Engine/Ui/Image.h"
#include "Scripts/Core/Services/AccountService.h"
#include "Scripts/Data/CardNames.h"
#include "Scripts/Data/Quests.h"
#include "Tests/Game/Menus/MenuTest.h"
#include "Tests/Support/TextFit.h"

#include <limits>

namespace Tavrin::Tests {
namespace {

using namespace Engine;

// Tours the menus on one display and checks that every text fits. With TAVRIN_SCREENSHOTS set it also saves a picture
// at every stop.
class MenuFit : public MenuTest, public testing::WithParamInterface<Display> {
protected:
    // The window is set before Launch, so the game starts at the display's size.
    MenuFit() { host.window = GetParam().window; }

    // Looks at the last open screen, which is the overlay when one lies over a screen. At least
    // one must be open.
    void Inspect(const std::string& stop) {
        EXPECT_EQ(MisplacedTexts(Find(OpenScreens().back())), Texts{}) << stop;
        EXPECT_EQ(OutsideSafeArea(Find(OpenScreens().back())), Texts{}) << stop;
        Screenshot(std::string(GetParam().name) + "-" + stop);
    }

    // Closes only the topmost screen, so an overlay and the screen below it take two calls.
    void Leave() { Tap(OpenScreens().back() + "/CloseButton"); }

    void TourHomeAndRewards(const std::string& player) {
        Inspect(player + "-home");
        Tap("TrophyButton");
        host.Tap(RectOf("Tier0/Claim").Centre());
        Inspect(player + "-trophies");
        Leave();

        const Data::Quests::Def quest = Data::Quests::TodaysQuests()[0];
        // Reports the whole target at once, which makes the first quest claimable whatever the day
        // has drawn.
        Data::Quests::Report(Profile(), quest.id, quest.target);
        Tap("QuestsButton");
        Inspect(player + "-quests");
        Tap("Quest0/Claim");
        Inspect(player + "-quest-claimed");
        Leave();
    }

    void TourShopAndLobby(const std::string& player) {
        Tap("PacksButton");
        Tap("BuyButton");
        host.RunFor(8);
        // The eight seconds let the pack's reveal finish. With the coins then gone, the second
        // press shows the shop to a player who cannot pay.
        Profile().coins = 0;
        Tap("BuyButton");
        Inspect(player + "-shop");
        Leave();

        Tap("RankedButton");
        Inspect(player + "-searching");
        // The search is inspected before this answer ends it. If requests were made, the latest
        // gets an opponent with a long name; otherwise the lobby has to find one by itself within
        // the five seconds below.
        if (!host.http.exchanges.empty())
            host.http.exchanges.back().Answer(
                200, R"({"ok":true,"matched":true,"isBot":true,"elo":2450,"name":"Bartholomew Wintersworth"})");
        ASSERT_TRUE(host.RunUntil([] { return !IsShown("CancelButton"); }, 5));
        Inspect(player + "-found");
    }
};

TEST_P(MenuFit, ANewPlayersTextsFit) {
    Launch();
    Inspect("new-login");
    TypeInto("EmailInput", "a.very.long.address.that.has.to.scroll@mail.arena.test");
    TypeInto("PasswordInput", "secret");
    Tap("GoogleButton");
    Inspect("new-login-failed");
    Tap("GuestButton");
    TourHomeAndRewards("new");

    Tap("DeckButton");
    Tap("Row_Scout");
    Inspect("new-deck");
    // Tank is locked for a guest, so this tap opens the info overlay and two screens have to be
    // left afterwards.
    Tap("Row_Tank");
    Inspect("new-info");
    Leave();
    Leave();
    Tap("PacksButton");
    Inspect("new-shop-empty");
    Leave();
    TourShopAndLobby("new");
}

TEST_P(MenuFit, AVeteransTextsFit) {
    Launch();
    Data::PlayerProfile& profile = Profile();
    profile.rank = 2450;
    profile.coins = 128'400;
    profile.wins = profile.losses = 1280;
    profile.adPackDay = Data::Quests::Today();
    // Three free packs used today leave none; the day has to be today's for the count to matter.
    profile.adPacksUsed = 3;
    profile.unlockedCards.assign(Data::CardNames.begin(), Data::CardNames.end());
    for (std::size_t i = 0; i < Data::CardNames.size(); ++i) {
        auto& progress = profile.GetOrCreateCardProgress(Data::CardNames[i]);
        // Even places get level 10 and odd ones a level from 1 to 9: place 1 gives 2, place 9
        // gives 1. Experience follows as 49 per level, so level 10 has 490, still short of the 500
        // that its row counts to.
        progress.level = i % 2 == 0 ? 10 : 1 + static_cast<int>(i) % 9;
        progress.experience = progress.level * 49;
    }
    SignInAs("Wilhelmina Wolkenstein");
    TourHomeAndRewards("veteran");

    Tap("DeckButton");
    for (const std::string_view card : Data::CardNames) {
        const std::string row = ScrollToRow(std::string(card));
        EXPECT_EQ(MisplacedTexts(Find(row)), Texts{});
        Tap(row + "/InfoButton");
        Inspect("veteran-info-" + std::string(card));
        Leave();
    }
    ScrollToRow("Flak Tower");
    Inspect("veteran-deck");
    Leave();
    TourShopAndLobby("veteran");
}

TEST_P(MenuFit, TheLongestNumbersAndMessagesFit) {
    Launch();
    std::string rant;
    for (int i = 0; i < 12; ++i)
        rant += "the server had a lot to say ";
    // Hands the login screen a message of 12 × 28 = 336 characters directly, with no server
    // involved. It has to come before the sign-in, which leaves that screen.
    Core::AccountService::HandleGoogleError(rant);
    Inspect("extreme-login");

    Data::PlayerProfile& profile = Profile();
    // The largest int has ten digits, the most that these labels can be given by a positive value.
    profile.rank = profile.coins = profile.wins = profile.losses = std::numeric_limits<int>::max();
    profile.GetOrCreateCardProgress("Scout").experience = std::numeric_limits<int>::max();
    SignInAs(std::string(64, 'W'));
    TourHomeAndRewards("extreme");
    Tap("DeckButton");
    Inspect("extreme-deck");
    Leave();
    TourShopAndLobby("extreme");
}

INSTANTIATE_TEST_SUITE_P(On, MenuFit, testing::ValuesIn(Displays), Display::NameOf);

// Every screen of the menus on a phone whose notch reaches 47 px into the top of the screen.
class NotchedMenus : public MenuTest {
protected:
    NotchedMenus() { host.window = {.size = {412, 915}, .insets = {.top = 47}}; }

    void ExpectClear(const std::string& screen) {
        // A failed ASSERT returns from this helper only; the test itself goes on.
        ASSERT_EQ(OpenScreens().back(), screen);
        EXPECT_EQ(OutsideSafeArea(Find(screen)), Texts{});
    }
};

TEST_F(NotchedMenus, KeepEveryWidgetBelowTheNotch) {
    Launch();
    ExpectClear("LoginScreen");
    Tap("GuestButton");
    ExpectClear("HomeScreen");
    // y grows upwards, so the safe area ends at 915 - 47 = 868 and the chip's top edge may not
    // pass it.
    EXPECT_LE(RectOf("CoinsChip").max.y, 915 - 47);

    const std::pair<const char*, const char*> destinations[] = {
        {"PacksButton", "ShopScreen"},        {"DeckButton", "DeckScreen"},    {"QuestsButton", "QuestsScreen"},
        {"TrophyButton", "TrophyScreen"},     {"GuildButton", "GuildScreen"},  {"FriendsButton", "FriendsScreen"},
        {"BoardButton", "LeaderboardScreen"}, {"RankedButton", "LobbyScreen"},
    };
    for (const auto& [button, screen] : destinations) {
        Tap(button);
        ExpectClear(screen);
        // The lobby is left by cancelling the search. Each round must end on the home screen,
        // where the next button is.
        Tap(std::string(screen) + (std::string_view(screen) == "LobbyScreen" ? "/CancelButton" : "/CloseButton"));
        ASSERT_EQ(OpenScreens().back(), "HomeScreen") << "back from " << screen;
    }
    Tap("DeckButton");
    Tap("Row_Tank");
    ExpectClear("CardInfoScreen");
}

} // namespace

} // namespace Tavrin::Tests
