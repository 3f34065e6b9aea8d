#include "Engine/Foundation/Strings.h"
#include "Scripts/Core/Match/CardHand.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Match/PlayerController.h"
#include "Scripts/Data/MetaGame.h"
#include "Scripts/Data/TrophyRoad.h"
#include "Tests/Game/Menus/MenuTest.h"
#include "Tests/Support/TextFit.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include <algorithm>

namespace Tavrin::Tests {
namespace {

using namespace Engine;
using Core::Team;
using testing::EndsWith;
using testing::HasSubstr;
using testing::StartsWith;

// A new player's first session, tap by tap, and the next start of the game, on a phone of common shape and on a tall
// one with a notch. Every screen and overlay on the way is checked for texts that do not fit, and with
// TAVRIN_SCREENSHOTS set it is also saved as a picture.
class Journey : public MenuTest, public testing::WithParamInterface<Display> {
protected:
    Journey() { host.window = GetParam().window; }

    void Look(const std::string& stop, const std::string& root) {
        EXPECT_EQ(MisplacedTexts(Find(root)), Texts{}) << stop;
        Screenshot(fmt::format("{}-journey-{}", GetParam().name, stop));
    }
    void LookAtScreen(const std::string& stop) { Look(stop, OpenScreens().back()); }

    // Selects a card of the hand that the energy at the start pays for, and places it on the home rows.
    void PlayAnAffordableCard() {
        const Core::CardHand& hand = *Player(Team::Blue).CardHand();
        for (int slot = 0; slot < 4; ++slot) {
            if (hand.GetCardAt(slot)->energyCost <= 5) {
                PlayCard(slot, {12, 2});
                return;
            }
        }
        FAIL() << "no card in the hand costs 5 or less";
    }

    // Wins the running match at once, and returns the coins that it paid.
    int WinTheMatch() {
        const int before = Profile().coins;
        PaintBoard(Team::Blue);
        EXPECT_EQ(TextOf("ResultText"), "VICTORY!");
        return Profile().coins - before;
    }

    // From the game-over panel back to the home screen, through the reload of the scene.
    void GoHome() {
        Tap("GameOverPanel/HomeButton");
        host.Step();
        EXPECT_EQ(OpenScreens(), Texts{"HomeScreen"});
    }

    // Looks at the lobby and at the game-over panel when it is told to.
    void PlayRankedAndWin(bool look = false) {
        Tap("RankedButton");
        ASSERT_TRUE(host.RunUntil([] { return !IsShown("CancelButton"); }, 5));
        EXPECT_THAT(TextOf("LobbyScreen/Opponent"), EndsWith("   ·   BOT"));
        if (look)
            LookAtScreen("opponent-found");
        AwaitMatch();
        EXPECT_TRUE(Core::MatchContext::IsRanked);
        const int rating = Profile().rank;
        WinTheMatch();
        EXPECT_GT(Profile().rank, rating);
        EXPECT_THAT(TextOf("RewardsText"), HasSubstr("ELO"));
        if (look) {
            // A guest's doubled ranked rewards are the longest that the panel shows.
            Tap("DoubleButton");
            WatchAd();
            Look("ranked-won-doubled", "GameOverPanel");
        }
        GoHome();
    }

    // Drags the deck editor's list by a finger's sweep over its height, up or down, and lets it come to rest.
    void DragList(bool up) {
        const Rect view = RectOf("DeckScreen/Viewport");
        const Vec2 low{view.Centre().x, view.min.y + 60}, high{view.Centre().x, view.max.y - 60};
        host.Drag(up ? low : high, up ? high : low);
        host.RunFor(2);
    }

    static bool InFullView(const std::string& row) {
        return RectOf(row).Intersection(RectOf("DeckScreen/Viewport")) == RectOf(row);
    }

    // Drags the list until the card's row is out of sight, then back until it is in full view.
    std::string DragAwayAndBackTo(const std::string& cardName) {
        std::string path = "Row_" + cardName;
        const bool rowIsAbove = RectOf(path).Centre().y > RectOf("DeckScreen/Viewport").Centre().y;
        const auto inSight = [&] { return !RectOf(path).Intersection(RectOf("DeckScreen/Viewport")).IsEmpty(); };
        for (int drags = 0; drags < 5 && inSight(); ++drags)
            DragList(rowIsAbove);
        EXPECT_FALSE(inSight());
        for (int drags = 0; drags < 20 && !InFullView(path); ++drags)
            DragList(!rowIsAbove);
        return path;
    }

    // A card that the player has unlocked and not put into the deck, if there is one.
    static std::string BenchCard() {
        const Data::PlayerProfile& profile = Profile();
        for (const std::string& card : profile.unlockedCards) {
            if (std::find(profile.deck.begin(), profile.deck.end(), card) == profile.deck.end())
                return card;
        }
        return {};
    }
};

TEST_P(Journey, ANewPlayersFirstSessionIsAllThereOnTheNextStart) {
    Launch();
    EXPECT_EQ(OpenScreens(), Texts{"LoginScreen"});
    LookAtScreen("login");
    Tap("GuestButton");
    EXPECT_EQ(OpenScreens(), Texts{"HomeScreen"});
    EXPECT_EQ(TextOf("HomeScreen/DailyBonus"), "DAILY BONUS +50 COINS   ·   DAY 1");
    EXPECT_EQ(TextOf("HomeScreen/Amount"), "300");
    LookAtScreen("home-bonus");

    // The first match teaches, and its rewards are doubled by an advertisement.
    Tap("PlayButton");
    EXPECT_THAT(TextOf("TutorialHint"), StartsWith("WELCOME TO THE ARENA!"));
    Look("tutorial-first-hint", "TutorialHint");
    AwaitMatch();
    PlayAnAffordableCard();
    EXPECT_THAT(TextOf("TutorialHint"), StartsWith("TOWERS PAINT"));
    Look("tutorial-last-hint", "TutorialHint");
    host.RunFor(7.1f);
    EXPECT_FALSE(IsShown("TutorialHint"));
    const int earned = WinTheMatch();
    EXPECT_GT(earned, 0);
    const int beforeDoubling = Profile().coins;
    Look("tutorial-won", "GameOverPanel");
    Tap("DoubleButton");
    host.RunFor(1);
    Look("advertisement", "AdOverlay");
    WatchAd();
    EXPECT_EQ(Profile().coins - beforeDoubling, earned);
    EXPECT_FALSE(IsShown("DoubleButton"));
    Look("tutorial-doubled", "GameOverPanel");
    GoHome();
    EXPECT_EQ(TextOf("HomeScreen/Amount"), std::to_string(Profile().coins));
    EXPECT_EQ(TextOf("HomeScreen/Record"), "WINS 1   ·   LOSSES 0");

    // A bought pack and a free one, each revealed to its last card.
    Tap("PacksButton");
    const int coins = Profile().coins;
    Tap("BuyButton");
    EXPECT_EQ(Profile().coins, coins - Data::MetaGame::PackCost);
    ASSERT_TRUE(host.RunUntil([] { return IsPressable("BuyButton"); }, 20));
    EXPECT_TRUE(IsShown("PackSlot2"));
    LookAtScreen("pack-bought");
    Tap("AdPackButton");
    WatchAd();
    ASSERT_TRUE(host.RunUntil([] { return IsPressable("BuyButton"); }, 20));
    EXPECT_TRUE(IsShown("PackSlot2"));
    EXPECT_EQ(TextOf("AdPackButton"), "FREE (AD)  ·  2 LEFT");
    EXPECT_EQ(Profile().coins, coins - Data::MetaGame::PackCost);
    LookAtScreen("free-pack");
    Tap("ShopScreen/CloseButton");

    // The deck: a card out by a tap on a row reached with the wheel, a card in by a tap on a row reached by dragging,
    // and a look at one card in full.
    Tap("DeckButton");
    const std::string leaving = Profile().deck.back();
    Tap(ScrollToRow(leaving));
    EXPECT_EQ(TextOf("DeckScreen/Hint"), "PICK AT LEAST 5 CARDS (4/8)");
    const std::string joining = BenchCard().empty() ? leaving : BenchCard();
    Tap(DragAwayAndBackTo(joining));
    EXPECT_EQ(TextOf("DeckScreen/Hint"), "5/8 BATTLE CARDS — TAP TO SWAP, i FOR DETAILS");
    EXPECT_EQ(StoredProfile().deck.back(), joining);
    LookAtScreen("deck");
    Tap("Row_" + joining + "/InfoButton");
    EXPECT_EQ(TextOf("CardInfoScreen/Title"), Strings::ToUpper(joining));
    EXPECT_THAT(TextOf("CardInfoScreen/Level"), StartsWith("LEVEL "));
    Look("card-info", "CardInfoScreen");
    Tap("CardInfoScreen/CloseButton");
    Tap("DeckScreen/CloseButton");
    const Texts deck = Profile().deck;

    // Ranked wins against generated opponents, until the first milestone of the trophy road is reached.
    PlayRankedAndWin(true);
    for (int match = 0; match < 12 && Profile().bestElo < Data::TrophyRoad::Tiers[0].elo; ++match)
        PlayRankedAndWin();
    ASSERT_GE(Profile().bestElo, Data::TrophyRoad::Tiers[0].elo);

    // Whatever the day's quests are, one of them is done by now: a pack opened, or two matches won.
    Tap("QuestsButton");
    int quest = 0;
    while (quest < 3 && !IsPressable(fmt::format("Quest{}/Claim", quest)))
        ++quest;
    ASSERT_LT(quest, 3);
    Tap(fmt::format("Quest{}/Claim", quest));
    EXPECT_THAT(TextOf("QuestsScreen/Status"), EndsWith(" COINS!"));
    EXPECT_EQ(TextOf(fmt::format("Quest{}/Progress", quest)), "CLAIMED");
    LookAtScreen("quest-claimed");
    Tap("QuestsScreen/CloseButton");

    Tap("TrophyButton");
    Tap("Tier0/Claim");
    EXPECT_EQ(TextOf("TrophyScreen/Status"), "+100 COINS!");
    LookAtScreen("trophy-claimed");
    Tap("TrophyScreen/CloseButton");
    const Data::PlayerProfile session = Profile();
    const std::string homeCoins = TextOf("HomeScreen/Amount");
    const std::string homeRank = TextOf("HomeScreen/RankText");
    EXPECT_THAT(host.recorder.complaints, testing::IsEmpty());

    // Quit, and start with nothing in memory but what the file holds.
    host.Stop();
    Profile() = StoredProfile();
    Launch();
    EXPECT_EQ(OpenScreens(), Texts{"HomeScreen"}) << "the guest is remembered";
    EXPECT_EQ(TextOf("HomeScreen/DailyBonus"), "") << "the day's bonus was paid";
    EXPECT_EQ(TextOf("HomeScreen/Amount"), homeCoins);
    EXPECT_EQ(TextOf("HomeScreen/RankText"), homeRank);
    EXPECT_EQ(TextOf("HomeScreen/Record"), fmt::format("WINS {}   ·   LOSSES 0", session.wins));
    EXPECT_TRUE(Profile().tutorialDone);
    EXPECT_EQ(Profile().unlockedCards, session.unlockedCards);
    EXPECT_EQ(Profile().cardProgress.size(), session.cardProgress.size());

    Tap("DeckButton");
    EXPECT_EQ(Profile().deck, deck);
    Tap("DeckScreen/CloseButton");
    Tap("PacksButton");
    EXPECT_EQ(TextOf("AdPackButton"), "FREE (AD)  ·  2 LEFT");
    Tap("ShopScreen/CloseButton");
    Tap("QuestsButton");
    EXPECT_EQ(TextOf(fmt::format("Quest{}/Progress", quest)), "CLAIMED");
    Tap("QuestsScreen/CloseButton");
    Tap("TrophyButton");
    EXPECT_EQ(TextOf("Tier0/Reward"), "CLAIMED");
    EXPECT_FALSE(IsShown("Tier0/Claim"));
    Tap("TrophyScreen/CloseButton");
    LookAtScreen("home-again");

    // Without a backend the community screens stay empty, and say so.
    for (const std::string button : {"BoardButton", "GuildButton", "FriendsButton"}) {
        Tap(button);
        host.RunFor(1);
        LookAtScreen(button);
        Tap(OpenScreens().back() + "/CloseButton");
    }
}

INSTANTIATE_TEST_SUITE_P(On, Journey, testing::ValuesIn(Displays), Display::NameOf);

} // namespace
} // namespace Tavrin::Tests
