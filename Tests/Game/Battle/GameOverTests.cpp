/*
 * Plays matches to their end through the menus and reads the result panel: its headline, reward
 * lines, sounds and the button that doubles the coins for watching an advertisement. A win is
 * forced by painting the whole board blue and a loss by resigning. Coins are compared with the
 * profile before and after the button is used, so the text and the actual payment are checked
 * separately.
 */
#include "Engine/Foundation/Strings.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Services/AdService.h"
#include "Scripts/UI/PlaceholderAd.h"
#include "Scripts/UI/UiKit.h"
#include "Tests/Game/Menus/MenuTest.h"

namespace Tavrin::Tests {

using namespace Core;
using namespace Engine;
using testing::ElementsAre;
using testing::StartsWith;

// The panel at the end of a match: the result, the rewards and what may be done with them.
class GameOver : public MenuTest {
protected:
    static std::vector<std::string> RewardLines() { return Strings::Split(TextOf("RewardsText"), '\n'); }
};

TEST_F(GameOver, ASignedInWinnerSeesTheRewardsAloneAndMayDoubleThemOnce) {
    Launch();
    SignInAs("Ada");
    Tap("PlayButton");
    AwaitMatch();
    const int cheers = TimesPlayed("win");
    PaintBoard(Team::Blue);
    EXPECT_EQ(TextOf("ResultText"), "VICTORY!");
    EXPECT_EQ(TextAt("ResultText").color, UI::UiKit::BrightGold);
    EXPECT_EQ(TimesPlayed("win"), cheers + 1);
    EXPECT_THAT(RewardLines(), ElementsAre("+100 COINS   ·   +25 XP PER CARD"));

    // Read after the win has been paid, so the 100 coins expected below are the second payment
    // alone.
    const int coins = Profile().coins;
    Tap("DoubleButton");
    EXPECT_FALSE(Find("DoubleButton").Get<Button>()->IsInteractable()) << "while the advertisement runs";
    WatchAd();
    EXPECT_THAT(RewardLines(), ElementsAre(StartsWith("DOUBLED!")));
    EXPECT_FALSE(IsShown("DoubleButton"));
    EXPECT_EQ(Profile().coins, coins + 100);
}

TEST_F(GameOver, AGuestsRankedLossShowsTheRatingThenTheRewardsThenTheReminder) {
    EnterAsGuest();
    Tap("RankedButton");
    ASSERT_TRUE(host.RunUntil([] { return !IsShown("CancelButton"); }, 5));
    AwaitMatch();
    ASSERT_TRUE(MatchContext::IsRanked);
    Resign();
    EXPECT_EQ(TextOf("ResultText"), "DEFEAT");
    EXPECT_EQ(TextAt("ResultText").color, (Color{1, 0.4f, 0.35f, 1}));
    EXPECT_EQ(TimesPlayed("lose"), 1);
    // The rating line, which may tell of a new rank first, then what the match paid, and the reminder last.
    const std::vector<std::string> lines = RewardLines();
    // The lines are counted from the end because the number before them varies. Sizes are
    // unsigned, so without this check size() - 3 would wrap round on a short list and index far
    // outside it.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_THAT(lines[lines.size() - 3], StartsWith("ELO -"));
    EXPECT_EQ(lines[lines.size() - 2], "+40 COINS   ·   +10 XP PER CARD");
    EXPECT_EQ(lines.back(), "<color=#8B93A6>GUEST — SIGN IN AT HOME TO KEEP YOUR PROGRESS</color>");
}

TEST_F(GameOver, AnOfferIsMadeOnlyWhenAnAdIsReadyAndOneThatCannotBeShownPaysNothing) {
    EnterAsGuest();
    Tap("PlayButton");
    AwaitMatch();
    // The placeholder is taken away before the match ends and put back only afterwards. The offer
    // is settled at the end of the match, so an advertisement that turns up later must not bring
    // the button out.
    Core::AdService::SetPlaceholder(nullptr);
    PaintBoard(Team::Blue);
    UI::PlaceholderAd::Install();
    host.RunFor(1);
    EXPECT_FALSE(IsShown("DoubleButton")) << "no advertisement was ready when the match ended";

    Tap("PlayAgainButton");
    AwaitMatch();
    PaintBoard(Team::Blue);
    ASSERT_TRUE(IsShown("DoubleButton"));
    const std::string rewards = TextOf("RewardsText");
    const int coins = Profile().coins;
    // This time the advertisement vanishes between the offer and the tap. The failed attempt must
    // leave the button, the text and the coins as they were.
    Core::AdService::SetPlaceholder(nullptr);
    Tap("DoubleButton");
    EXPECT_TRUE(IsShown("DoubleButton"));
    EXPECT_TRUE(Find("DoubleButton").Get<Button>()->IsInteractable()) << "for another try";
    EXPECT_EQ(TextOf("RewardsText"), rewards);
    EXPECT_EQ(Profile().coins, coins);
}

} // namespace Tavrin::Tests
