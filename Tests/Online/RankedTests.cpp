/*
 * Follows one ranked match from the queue to the leaderboard. A rival plays a match straight
 * through the backend, and then the game signs in, meets that rival, wins and opens the board. The
 * ratings seen along the way are compared with the rows at the end.
 */
#include "Scripts/Core/Match/MatchContext.h"
#include "Tests/Online/OnlineTest.h"

namespace Tavrin::Tests {
namespace {

using testing::HasSubstr;
using testing::StartsWith;
using RankedOnline = OnlineTest;

TEST_F(RankedOnline, TwoPlayersMeetAndAWinMovesTheRatingOnTheLeaderboard) {
    // The rival has played once, so the server knows the deck.
    const Json rival = SignInElsewhere("rival@arena.test");
    // Kept for the second row of the board, which must still show this rating after the hero's
    // win: that match moves only the hero.
    const int rivalElo = PlayRankedElsewhere(rival["session"], 0)["elo"];

    LaunchOnDevice(1);
    SignIn("hero@arena.test");
    Tap("RankedButton");
    ASSERT_TRUE(Await([] { return !IsShown("CancelButton"); }));
    EXPECT_EQ(Core::MatchContext::OpponentName, "rival");
    EXPECT_FALSE(Core::MatchContext::OpponentIsBot);
    EXPECT_THAT(TextOf("LobbyScreen/Opponent"), StartsWith("RIVAL"));
    AwaitMatch();
    ASSERT_TRUE(Core::MatchContext::IsRanked);

    PaintBoard(Core::Team::Blue);
    // The profile is read only after this line appears, so that its rank is the one the match has
    // settled.
    ASSERT_TRUE(Await([] { return TextOf("RewardsText").starts_with("ELO +"); })) << TextOf("RewardsText");
    const int heroElo = Profile().rank;
    EXPECT_GT(heroElo, 1000);
    EXPECT_THAT(TextOf("RewardsText"), HasSubstr(fmt::format("→   {}", heroElo)));

    Tap("HomeButton");
    ASSERT_TRUE(Await([] { return IsShown("HomeScreen"); }));
    Tap("BoardButton");
    ASSERT_TRUE(Await([] { return !TextOf("MyRow").empty(); })) << TextOf("LeaderboardScreen/Status");
    EXPECT_EQ(TextOf("RowL0"), "1.   HERO");
    EXPECT_THAT(TextOf("RowR0"), testing::EndsWith(std::to_string(heroElo)));
    EXPECT_EQ(TextOf("RowL1"), "2.   RIVAL");
    EXPECT_THAT(TextOf("RowR1"), testing::EndsWith(std::to_string(rivalElo)));
    // The test has a server of its own with just these two players, so the third row stays empty.
    EXPECT_EQ(TextOf("RowL2"), "");
    EXPECT_EQ(TextOf("MyRow"), fmt::format("YOUR RANK: #1   ·   {} ELO", heroElo));
    EXPECT_EQ(TextOf("LeaderboardScreen/Status"), "");
}

} // namespace
} // namespace Tavrin::Tests
