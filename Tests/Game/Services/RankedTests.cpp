/*
 * Follows a ranked match from the search for an opponent to the rating of its result. A search
 * asks the backend when a session is stored and otherwise waits for a bot; what it finds goes into
 * MatchContext, which the later report reads. A match with a token is reported to the backend, and
 * one without is rated on the device. The tests script each answer, move the host's clock to pass
 * the waits, and read the lines shown, the profile's rank and the requests sent.
 */
#include "Engine/Foundation/Strings.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Services/Bot.h"
#include "Scripts/Core/Services/RankedService.h"
#include "Scripts/Data/CardNames.h"
#include "Tests/Game/Services/ServiceTest.h"

#include <climits>
#include <set>

namespace Tavrin::Core {

using namespace testing;

class RankedTest : public ServiceTest {
protected:
    static constexpr const char* Match =
        R"({"ok":true,"matched":true,"name":"Bo","elo":1500,"deck":"Tank,Wisp","matchToken":"match"})";
    static constexpr const char* Unchanged = "ELO +0   →   1000   ·   SILVER I";
    // An even match has an expected score of 0.5, so a win is worth 16 points, a draw 0 and a loss
    // -16.
    static constexpr const char* EvenWin = "ELO +16   →   1016   ·   SILVER I";

    void Search() {
        RankedService::FindMatch(
            NewScreen(), Profile(), [this] { ++matches; }, Record());
    }

    void Report(float score) { RankedService::ReportResult(NewScreen(), Profile(), score, Record()); }

    // Without the token the result would be rated on the device and no request sent. Rank and
    // texts are reset so that each round of a loop starts alike.
    void ReportWinOnline() {
        backend.StoreSession();
        Profile().rank = 1000;
        MatchContext::MatchToken = "match";
        texts.clear();
        Report(1);
    }

    RankedService::TextHandler Record() {
        return [this](const std::string& text) { texts.push_back(text); };
    }

    int matches = 0;
    std::vector<std::string> texts;
};

TEST_F(RankedTest, AGuestMeetsOneBotAfterAPauseInRealTime) {
    Engine::Time::SetScale(0);
    Search();
    host.RunFor(1);
    RankedService::CancelSearch();
    Search();
    // Ignored, since a search is already running: only two lines are shown and one match is found.
    Search();
    // The pause lies between 1.1 and 1.3 seconds, counted from the second search. The first
    // search's timer would have run out within this step.
    host.RunFor(1.1f);
    EXPECT_EQ(matches, 0);
    EXPECT_TRUE(RankedService::Searching()) << "the cancelled search has ended, and must not end this one";
    host.RunFor(0.2f);

    EXPECT_EQ(matches, 1);
    EXPECT_THAT(texts, ElementsAre("FINDING AN OPPONENT…", "FINDING AN OPPONENT…"));
    EXPECT_TRUE(MatchContext::IsRanked && MatchContext::OpponentIsBot && !RankedService::Searching());
    EXPECT_EQ(backend.RequestCount(), 0U);
}

TEST_F(RankedTest, TheBackendsOpponentIsTaken) {
    backend.StoreSession();
    Profile().deck = {"Scout", "Gun Tower"};
    Profile().cardProgress = {{"Scout", 2}, {"Gun Tower", 3}};
    Search();
    EXPECT_EQ(backend.LastUrl(), "https://arena.test/api/queue.php");
    // The levels 2 and 3 average 2.5, which rounds to the even 2.
    EXPECT_EQ(backend.LastBody(), R"({"session":"token","elo":1000,"deck":"Scout,Gun Tower","levels":2})");
    backend.Answer(200, Match);
    // A match found by the backend is also announced after a short pause, between 0.5 and 0.7
    // seconds.
    host.RunFor(0.5f);
    EXPECT_EQ(matches, 0);
    host.RunFor(0.2f);

    EXPECT_EQ(matches, 1);
    EXPECT_THAT(std::tie(MatchContext::OpponentName, MatchContext::OpponentElo, MatchContext::OpponentIsBot,
                         MatchContext::OpponentDeckCsv, MatchContext::OpponentCardLevel, MatchContext::MatchToken),
                FieldsAre("Bo", 1500, false, "Tank,Wisp", 5, "match"));
}

// Halves tell the rounding apart: 1.5 gives 2, 2.5 gives 2 and 3.5 gives 4, where rounding halves
// up would make 3 of 2.5. An empty deck counts as 1.
TEST_F(RankedTest, TheQueueIsToldTheDecksAverageLevelWithHalvesRoundedToEven) {
    using Levels = std::vector<int>;
    const std::pair<Levels, int> cases[] = {
        {{}, 1}, {{1, 2, 2, 3}, 2}, {{1, 2}, 2}, {{2, 3}, 2}, {{3, 4}, 4}, {{10, 10, 9}, 10},
    };
    backend.StoreSession();
    for (const auto& [levels, average] : cases) {
        Profile().deck.clear();
        Profile().cardProgress.clear();
        for (const int level : levels) {
            Profile().deck.emplace_back(Data::CardNames.at(Profile().deck.size()));
            Profile().cardProgress.push_back({Profile().deck.back(), level});
        }
        Search();
        EXPECT_THAT(backend.LastBody(), HasSubstr(R"("levels":)" + std::to_string(average) + "}")) << levels.size();
        // No answer ends the search with a bot at once; otherwise the next Search would be
        // ignored. This also gives one match for each case, as counted at the end.
        backend.Answer(0);
    }

    Profile().deck = {"Scout", "Tank"};
    Profile().cardProgress = {{"Scout", 4}};
    Search();
    // The levels are 4 and 1, so 2.5 is sent as 2. The search also adds the missing progress entry
    // to the profile.
    EXPECT_THAT(backend.LastBody(), HasSubstr(R"("levels":2})")) << "a card without progress counts as level 1";
    EXPECT_THAT(Profile().cardProgress, ElementsAre(FieldsAre("Scout", 4, 0), FieldsAre("Tank", 1, 0)));
    EXPECT_EQ(matches, static_cast<int>(std::size(cases)));
}

TEST_F(RankedTest, AnyFailureGivesABotAtOnceAndNoCancelledMatchsToken) {
    backend.StoreSession();
    for (const auto& [status, answer] : {std::pair{0, ""}, {500, Match}, {200, "<html>"}, {200, R"({"ok":true})"}}) {
        matches = 0;
        Search();
        // This match is found but cancelled before its pause ends, so neither its callback nor its
        // token may reach the search that follows.
        backend.Answer(200, Match);
        RankedService::CancelSearch();
        host.RunFor(1);
        Search();
        backend.Answer(status, answer);
        EXPECT_EQ(matches, 1) << answer;
        EXPECT_TRUE(MatchContext::OpponentIsBot);
        EXPECT_EQ(MatchContext::MatchToken, "");
    }
    // Four rounds of two searches each.
    EXPECT_EQ(backend.RequestCount(), 8U);
}

TEST_F(RankedTest, ASearchEndsWithItsHost) {
    backend.StoreSession();
    Search();
    ReloadScene();
    EXPECT_FALSE(RankedService::Searching());
    EXPECT_FALSE(backend.Last().IsOpen());
}

// The many draws are there to meet every rating: 880 to 1120 is 1000 give or take 120, which makes
// 241 whole numbers. The extreme ratings check that the lower end stops at 150 and that the upper
// end does not overflow.
TEST_F(RankedTest, BotsHaveFullDecksAndRatingsNearThePlayers) {
    std::set<int> ratings;
    std::set<std::ptrdiff_t> towerCounts;
    for (int i = 0; i < 3000; ++i) {
        const Bot bot = GenerateBot(1000);
        const auto deck = Engine::Strings::Split(bot.Deck, ',');
        ASSERT_THAT(std::set(deck.begin(), deck.end()), SizeIs(8));
        ASSERT_THAT(Engine::Strings::Split(bot.Name, ' '), SizeIs(2));
        ASSERT_EQ(bot.Levels, bot.Elo < 1050 ? 1 : 2);
        towerCounts.insert(std::count_if(deck.begin(), deck.end(), [](auto& card) { return card.ends_with("Tower"); }));
        ratings.insert(bot.Elo);
        ASSERT_EQ(GenerateBot(INT_MIN).Elo, 150);
        ASSERT_GE(GenerateBot(INT_MAX).Elo, INT_MAX - 120);
    }
    EXPECT_THAT(towerCounts, ElementsAre(2, 4, 5));
    EXPECT_THAT(ratings, AllOf(SizeIs(241), Contains(880), Contains(1120)));
}

TEST_F(RankedTest, AMatchWithoutATokenIsRatedOnTheDevice) {
    const struct {
        int elo;
        float score;
        int newElo;
        const char* line;
    } cases[] = {
        {1000, 1, 1016, EvenWin},
        {1000, 0.5f, 1000, Unchanged},
        {1095, 1, 1111, "PROMOTED TO GOLD III!\nELO +16   →   1111   ·   GOLD III"},
        {905, 0, 889, "DEMOTED TO SILVER III\nELO -16   →   889   ·   SILVER III"},
        {105, 0, 100, "ELO -16   →   100   ·   BRONZE III"},
    };
    backend.StoreSession();
    for (const auto& c : cases) {
        // Equal ratings make each change 16 or 0. From 105 a loss would lead to 89, but the rating
        // stops at 100 while the line still says -16.
        Profile().rank = MatchContext::OpponentElo = c.elo;
        Report(c.score);
        EXPECT_THAT(std::exchange(texts, {}), ElementsAre(c.line));
        EXPECT_EQ(StoredProfile().rank, c.newElo);
    }
    EXPECT_EQ(backend.RequestCount(), 0U);
}

// A 200 with a usable rating is adopted, with numbers beyond an int held to its limits. A refusal
// or an unusable 200 leaves the rank at 1000. Only a 503 or no answer at all lets the device rate
// the win, giving 1016.
TEST_F(RankedTest, TheBackendsAnswerDecidesWhoRatesTheMatch) {
    const struct {
        int status;
        const char* answer;
        int newElo;
        const char* line;
    } cases[] = {
        {200, R"({"ok":true,"elo":1040,"delta":9})", 1040, "ELO +9   →   1040   ·   SILVER I"},
        {200, R"({"ok":true,"elo":1e99,"delta":-1e99})", INT_MAX,
         "PROMOTED TO GRANDMASTER!\nELO -2147483648   →   2147483647   ·   GRANDMASTER"},
        {200, R"({"ok":false,"elo":1040})", 1000, Unchanged},
        {200, R"({"ok":true,"delta":9})", 1000, Unchanged},
        {200, "<html>", 1000, Unchanged},
        {403, "", 1000, Unchanged},
        {503, "", 1016, EvenWin},
        {0, "", 1016, EvenWin},
    };
    for (const auto& c : cases) {
        ReportWinOnline();
        backend.Answer(c.status, c.answer);
        EXPECT_THAT(texts, ElementsAre(c.line)) << c.status << c.answer;
        EXPECT_EQ(Profile().rank, c.newElo) << c.status << c.answer;
    }
}

TEST_F(RankedTest, AReportThatCameTooSoonIsSentUnchangedTwiceMoreAndThenCountedOnTheDevice) {
    host.device.buildId = "b7";
    std::tie(MatchContext::MapIndex, MatchContext::GridWidth, MatchContext::GridHeight) = std::tuple(3, 25, 40);
    ReportWinOnline();
    // Clearing the context now shows that the repeated reports use what was read when the result
    // was reported.
    MatchContext::Clear();

    // A named wait of 5 seconds is kept with one more added, so the report goes again at about 6.
    // An answer that names no time leads to about 13.
    for (const auto& [answer, wait] : {std::pair{R"({"retryAfter":5})", 6.0f}, {"<html>", 13.0f}}) {
        backend.Answer(429, answer);
        host.RunFor(wait - 0.1f);
        EXPECT_FALSE(backend.Last().IsOpen());
        host.RunFor(0.2f);
        EXPECT_TRUE(backend.Last().IsOpen());
    }
    EXPECT_EQ(backend.LastUrl(), "https://arena.test/api/report.php");
    EXPECT_EQ(
        backend.LastBody(),
        R"({"session":"token","matchToken":"match","score":1.0,"mapIndex":3,"gridW":25,"gridH":40,"build":"b7"})");
    // The third 429 in a row ends the attempts, and the device counts the win.
    backend.Answer(429);
    EXPECT_THAT(texts, ElementsAre(EvenWin));
    EXPECT_EQ(Profile().rank, 1016);
}

TEST_F(RankedTest, AResultThatWouldWaitLongIsCountedOnTheDeviceAtOnce) {
    // The last value is the largest 32-bit int, where adding even one second would overflow.
    for (const std::string wait : {"61", "172809", "2147483647"}) {
        ReportWinOnline();
        const std::size_t sent = backend.RequestCount();
        backend.Answer(429, R"({"retryAfter":)" + wait + "}");
        EXPECT_THAT(texts, ElementsAre(EvenWin)) << wait;
        EXPECT_EQ(Profile().rank, 1016) << wait;
        // Longer than the 13 seconds used when no time is named, so a repeat on that schedule
        // would show up in the count.
        host.RunFor(20);
        EXPECT_EQ(backend.RequestCount(), sent) << wait;
    }
}

TEST_F(RankedTest, AReportOutlivesItsScreenAndTheNextMatchsContext) {
    backend.StoreSession();
    MatchContext::MatchToken = "match";
    MatchContext::OpponentElo = 1200;
    Report(1);
    MatchContext::Clear();
    ReloadScene();
    backend.Answer(503);
    // Against 1200 the expected score of a player at 1000 is about 0.24, so a win brings 32 ×
    // 0.76, about 24 points. The opponent's rating has to be remembered, as the context is cleared
    // before the answer comes.
    EXPECT_EQ(StoredProfile().rank, 1024);
    EXPECT_THAT(texts, IsEmpty()) << "the screen for the line has gone";
}

TEST_F(RankedTest, AReportLeavesAnotherAccountsRatingAlone) {
    for (const int status : {200, 503}) {
        ReportWinOnline();
        // The account changes while the report is on its way. The backend's own rating is still
        // shown as a line, but neither it nor a rating made on the device may be written to the
        // profile now in use.
        backend.StoreSession("someone else");
        backend.Answer(status, R"({"ok":true,"elo":1016,"delta":16})");
        EXPECT_THAT(texts, ElementsAre(status == 200 ? EvenWin : Unchanged));
        EXPECT_EQ(Profile().rank, 1000);
    }
}

} // namespace Tavrin::Core
