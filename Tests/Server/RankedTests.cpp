/*
 * Plays ranked matches as a player would and checks who is met, how results move ratings, how long
 * a token lasts and what the leaderboard shows. A test queues for a match, reports a score with
 * the token from that reply, and compares the answer with worked values that build on a starting
 * rating of 1000. Tests that move time by hand use the plain fixture, because that works only in
 * process.
 */
#include "Tests/Server/ServerTest.h"

#include "Scripts/Data/CardNames.h"
#include "Scripts/Data/EloSystem.h"
#include "Server/Support/Text.h"

namespace Tavrin::Server {
namespace {

using RankedRules = EitherDoor;
using TimedRankedRules = RulesTest;

INSTANTIATE_TEST_SUITE_P(, RankedRules, testing::ValuesIn(BothDoors), DoorName);

TEST_P(RankedRules, ALonePlayerMeetsBotsNearTheServersRatingWithPlayableDecks) {
    const Session ann = NewPlayer("ann");
    Rate("ann", 1500);
    for (int i = 0; i < 30; ++i) {
        const Reply match = Queue(ann, "Scout,Tank");
        EXPECT_EQ(match["matched"], true);
        EXPECT_EQ(match["isBot"], true);
        EXPECT_NEAR(match["elo"], 1500, 120);
        EXPECT_EQ(match["levels"], Data::EloSystem::BotCardLevel(match["elo"]));
        const std::vector<std::string> deck = Text::Split(match["deck"].get<std::string>(), ',');
        EXPECT_THAT(deck, testing::AllOf(testing::SizeIs(8), testing::IsSubsetOf(Data::CardNames)));
    }
}

TEST_P(RankedRules, OpponentsAreTheOtherPlayersWithADeckWithin200Points) {
    // New players ask at 1000, so the limits are 800 and 1200, both included, and 799 and 1201
    // fall one point outside. The twins show that equal ratings do not hide one another.
    const std::pair<const char*, int> others[] = {{"tooLow", 799}, {"low", 800},   {"twinA", 1000},
                                                  {"twinB", 1000}, {"high", 1200}, {"tooHigh", 1201}};
    const Session ann = NewPlayer("ann");
    for (const auto& [name, elo] : others) {
        Queue(NewPlayer(name), "Scout");
        Rate(name, elo);
    }
    Queue(NewPlayer("deckless"), "No Such Card");

    // A player meets the same opponent until the match is over, so each draw is a new player's.
    std::set<json> met;
    // With four equally likely opponents, 60 draws miss one of them with a chance of about 4 *
    // 0.75^60, roughly one in eight million.
    for (int i = 0; i < 60; ++i)
        met.insert(Queue(NewPlayer("asker" + std::to_string(i)))["name"]);
    EXPECT_THAT(met, testing::UnorderedElementsAre("low", "twinA", "twinB", "high"));
}

TEST_P(RankedRules, ARecordedDeckHoldsOnlyCatalogueCardsAtAPossibleLevel) {
    const Session ann = NewPlayer("ann");
    const Session bob = NewPlayer("bob");
    // The order of the rows matters. In the second, Dragon, the empty name, the repeated Tank and
    // the lower-case wisp fall away, and level 99 is cut to 10. Dragon alone then leaves nothing
    // to record, so the former deck stays with its level 10, not the 5 sent. The last row keeps
    // the first eight of nine cards and raises -3 to 1.
    const struct {
        const char* sent;
        int sentLevel;
        const char* dealt;
        int dealtLevel;
    } cases[] = {
        {"Scout,Gun Tower", 4, "Scout,Gun Tower", 4},
        {"Dragon,Tank,,Tank,wisp,Raider", 99, "Tank,Raider", 10},
        {"Dragon", 5, "Tank,Raider", 10},
        {"Tank,Raider", 3, "Tank,Raider", 3},
        {"Scout,Tank,Wisp,Raider,Warrior,Phantom,Bulwark,Colossus,Assassin", -3,
         "Scout,Tank,Wisp,Raider,Warrior,Phantom,Bulwark,Colossus", 1},
    };
    int asker = 0;
    for (const auto& row : cases) {
        // The deck is recorded when a match is opened, and bob finishes each so that the next one opens anew.
        Queue(bob, row.sent, row.sentLevel);
        Play(bob);
        const Reply match = Queue(NewPlayer("ann" + std::to_string(++asker)));
        EXPECT_EQ(match["isBot"], false);
        EXPECT_EQ(match["deck"], row.dealt);
        EXPECT_EQ(match["levels"], row.dealtLevel);
    }
}

TEST_P(RankedRules, AResultMovesOnlyTheReportersRating) {
    const Session bob = NewPlayer("bob");
    Queue(bob, "Scout");
    Rate("bob", 1200);
    // The deltas fit an Elo curve with a factor of 32: at 1000 against 1200 the expected score is
    // 0.24, so a win brings 32 * 0.76, about 24, a draw about 8 and a loss about -8.
    for (const auto& [score, delta] : {std::pair(1.0, 24), {0.5, 8}, {0.0, -8}}) {
        const Session player = NewPlayer("p" + std::to_string(delta + 8));
        const Reply result = Report(player, Queue(player), score);
        EXPECT_EQ(result.body, json({{"ok", true}, {"elo", 1000 + delta}, {"delta", delta}}));
    }
    EXPECT_EQ(Board(bob)["myElo"], 1200);
}

TEST_P(RankedRules, OthersMeetAPlayerAtTheirNewRating) {
    const Session ann = NewPlayer("ann");
    const Reply result = Report(ann, Queue(ann, "Scout"), 1);
    EXPECT_EQ(Queue(NewPlayer("bob"))["elo"], result["elo"]);
}

TEST_P(RankedRules, ARatingStopsAtTheFloor) {
    const Session ann = NewPlayer("ann");
    Rate("ann", 101);
    EXPECT_EQ(Report(ann, Queue(ann), 0)["elo"], 100);
}

TEST_P(RankedRules, ATokenSettlesOnceForItsOwnerWithAProperScore) {
    const Session ann = NewPlayer("ann");
    const Reply match = Queue(ann);
    // A score is 0, 0.5 or 1, so 0.25 is refused although it lies in range. These refusals must
    // leave the token unspent, or settling it below would fail.
    for (const double score : {-1.0, 0.25, 2.0, 1e300})
        EXPECT_THAT(Report(ann, match, score), IsRefused(400)) << score;
    EXPECT_THAT(Post("report.php", {{"session", ann}, {"matchToken", match["matchToken"]}}), IsRefused(400));
    EXPECT_THAT(Report(ann, {.body = {{"matchToken", "made up"}}}, 1), IsRefused(403));
    EXPECT_THAT(Report(NewPlayer("bob"), match, 1), IsRefused(403));

    const Reply settled = Report(ann, match, 1);
    EXPECT_THAT(settled, IsOk());
    // A settled token returns its first answer even when the second report carries another score.
    EXPECT_EQ(Report(ann, match, 0).body, settled.body);
    EXPECT_EQ(Board(ann).Column("players", "games"), json({1}));
}

TEST_F(TimedRankedRules, ASettledTokenKeepsItsAnswerAfterItHasRunOut) {
    const Session ann = NewPlayer("ann");
    const Reply match = Queue(ann);
    const Reply settled = Report(ann, match, 1);
    Pass(2h);
    Play(ann);
    EXPECT_EQ(Report(ann, match, 0).body, settled.body);
    EXPECT_EQ(Board(ann).Column("players", "games"), json({2}));
}

TEST_F(TimedRankedRules, ATokenIsGoodForAnHourAndResultsAreTenSecondsApart) {
    const Session ann = NewPlayer("ann");
    const Reply first = Queue(ann);
    Pass(1h - 10s);
    EXPECT_EQ(Queue(ann).body, first.body) << "the match is still open";
    EXPECT_THAT(Report(ann, first, 1), IsOk());

    const Reply second = Queue(ann);
    EXPECT_NE(second["matchToken"], first["matchToken"]);
    // Of the 10 seconds between results 7.5 remain, which retryAfter rounds up to 8. The refusal
    // does not spend the token: the same one settles once the rest has passed.
    Pass(2500ms);
    const Reply early = Report(ann, second, 1);
    EXPECT_THAT(early, IsRefused(429));
    EXPECT_EQ(early["retryAfter"], 8);
    Pass(7500ms);
    EXPECT_THAT(Report(ann, second, 1), IsOk());

    const Reply third = Queue(ann);
    Pass(1h + 1s);
    EXPECT_THAT(Report(ann, third, 1), IsRefused(410));
    EXPECT_NE(Queue(ann)["matchToken"], third["matchToken"]) << "a lapsed match is open no longer";
}

TEST_P(RankedRules, TheLeaderboardAnswersGuestsAndListsOnlyThoseWhoHavePlayed) {
    const Session ann = NewPlayer("ann");
    EXPECT_EQ(Board(ann).body, json({{"ok", true}, {"players", json::array()}, {"myRank", 0}, {"myElo", 1000}}));
    Play(NewPlayer("bob"));
    for (const char* guest : {"", "unknown"}) {
        EXPECT_EQ(Board(guest).Column("players", "name"), json({"bob"}));
        EXPECT_EQ(Board(guest)["myRank"], 0);
    }
}

TEST_P(RankedRules, TheLeaderboardFollowsEveryResultAndKnowsPlacesBeyondItsEnd) {
    constexpr int Count = 60;
    std::vector<Session> players;
    players.reserve(Count);
    for (int i = 0; i < Count; ++i)
        players.push_back(NewPlayer("p" + std::to_string(i)));

    // The fixed seed repeats the same matches on every run. The first 60 rounds give each player
    // one game, so everybody is listed before random picks begin.
    std::mt19937 random(7);
    std::map<int, int> ratings;
    std::vector<std::pair<int, int>> expected; // minus the rating, then the account's age
    for (int match = 0; match < 3 * Count; ++match) {
        const int index = match < Count ? match : static_cast<int>(random() % Count);
        ratings[index] = Play(players[index], 1, static_cast<double>(random() % 3) / 2)["elo"];

        expected.clear();
        for (const auto& [player, elo] : ratings)
            expected.emplace_back(-elo, player);
        // Negated ratings put the highest first, and ties go to the older account: (-1016, 3)
        // sorts before (-1016, 7).
        std::sort(expected.begin(), expected.end());
        json top;
        for (std::size_t place = 0; place < std::min<std::size_t>(50, expected.size()); ++place)
            top.push_back("p" + std::to_string(expected[place].second));
        ASSERT_EQ(Board("").Column("players", "name"), top);
    }

    // The list ends at 50, so places 51 to 60 can be checked only through myRank. The second pass
    // runs after a restart, when the places must come from the database.
    for (int run = 0; run < 2; ++run, Restart()) {
        for (int place = 0; place < Count; ++place) {
            const Reply board = Board(players[expected[place].second]);
            EXPECT_EQ(board["myRank"], place + 1);
            EXPECT_EQ(board["myElo"], -expected[place].first);
        }
    }
}

} // namespace
} // namespace Tavrin::Server
