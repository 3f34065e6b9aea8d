#include "Engine/Foundation/Strings.h"
#include "Scripts/Core/Match/CardHand.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Match/PlayerController.h"
#include "Scripts/Data/MetaGame.h"
#include "Scripts/Data/TrophyRoad.h"
#include "Tests/Game/Menus/MenuTest.h"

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

// A new player's first session, tap by tap, and the next start of the game.
class Journey : public MenuTest {
protected:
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

    void PlayRankedAndWin() {
        Tap("RankedButton");
        ASSERT_TRUE(host.RunUntil([] { return !IsShown("CancelButton"); }, 5));
        EXPECT_THAT(TextOf("LobbyScreen/Opponent"), EndsWith("   ·   BOT"));
        AwaitMatch();
        EXPECT_TRUE(Core::MatchContext::IsRanked);
        const int rating = Profile().rank;
        WinTheMatch();
        EXPECT_GT(Profile().rank, rating);
        EXPECT_THAT(TextOf("RewardsText"), HasSubstr("ELO"));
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
        const std::string path = "Row_" + cardName;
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

TEST_F(Journey, ANewPlayersFirstSessionIsAllThereOnTheNextStart) {
    Launch();
    EXPECT_EQ(OpenScreens(), Texts{"LoginScreen"});
    Tap("GuestButton");
    EXPECT_EQ(OpenScreens(), Texts{"HomeScreen"});
    EXPECT_EQ(TextOf("HomeScreen/DailyBonus"), "DAILY BONUS +50 COINS   ·   DAY 1");
    EXPECT_EQ(TextOf("HomeScreen/Amount"), "300");

    // The first match teaches, and its rewards are doubled by an advertisement.
    Tap("PlayButton");
    EXPECT_THAT(TextOf("TutorialHint"), StartsWith("WELCOME TO THE ARENA!"));
    AwaitMatch();
    PlayAnAffordableCard();
    EXPECT_THAT(TextOf("TutorialHint"), StartsWith("TOWERS PAINT"));
    host.RunFor(7.1f);
    EXPECT_FALSE(IsShown("TutorialHint"));
    const int earned = WinTheMatch();
    EXPECT_GT(earned, 0);
    const int beforeDoubling = Profile().coins;
    Tap("DoubleButton");
    WatchAd();
    EXPECT_EQ(Profile().coins - beforeDoubling, earned);
    EXPECT_FALSE(IsShown("DoubleButton"));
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
    Tap("AdPackButton");
    WatchAd();
    ASSERT_TRUE(host.RunUntil([] { return IsPressable("BuyButton"); }, 20));
    EXPECT_TRUE(IsShown("PackSlot2"));
    EXPECT_EQ(TextOf("AdPackButton"), "FREE (AD)  ·  2 LEFT");
    EXPECT_EQ(Profile().coins, coins - Data::MetaGame::PackCost);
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
    Tap("Row_" + joining + "/InfoButton");
    EXPECT_EQ(TextOf("CardInfoScreen/Title"), Strings::ToUpper(joining));
    EXPECT_THAT(TextOf("CardInfoScreen/Level"), StartsWith("LEVEL "));
    Tap("CardInfoScreen/CloseButton");
    Tap("DeckScreen/CloseButton");
    const Texts deck = Profile().deck;

    // Ranked wins against generated opponents, until the first milestone of the trophy road is reached.
    PlayRankedAndWin();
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
    Tap("QuestsScreen/CloseButton");

    Tap("TrophyButton");
    Tap("Tier0/Claim");
    EXPECT_EQ(TextOf("TrophyScreen/Status"), "+100 COINS!");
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
}

} // namespace
} // namespace Tavrin::Tests
