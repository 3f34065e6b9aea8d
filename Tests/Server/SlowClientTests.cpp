#include "Server/Http/BodyBudget.h"
#include "Server/Http/MakingRoom.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Tavrin::Server {
namespace {

using namespace std::chrono_literals;
using Clock = Pace::Clock;

const Clock::time_point Start = Clock::time_point(1h);

TEST(Pace, ABurstBuysNoMoreThanTheGraceAndAStallThenFallsBehind) {
    Pace pace;
    EXPECT_FALSE(pace.IsBehind(Start + 24h)) << "a client that is owed an answer";

    pace.RateDueFrom(Start);
    EXPECT_EQ(pace.PaidUntil(), Start + Pace::Grace);
    pace.Moved(100 * Pace::LeastRate, Start + 10ms);
    EXPECT_EQ(pace.PaidUntil(), Start + 10ms + Pace::Grace);
    EXPECT_FALSE(pace.IsBehind(Start + 10ms + Pace::Grace));
    EXPECT_TRUE(pace.IsBehind(Start + 11ms + Pace::Grace));
}

TEST(Pace, AClientBelowTheLeastRateFallsBehindAndOneAboveItDoesNot) {
    Pace slow;
    Pace steady;
    slow.RateDueFrom(Start);
    steady.RateDueFrom(Start);
    for (int second = 1; second <= 10; ++second) {
        slow.Moved(Pace::LeastRate / 2, Start + second * 1s);
        steady.Moved(Pace::LeastRate, Start + second * 1s);
    }
    EXPECT_TRUE(slow.IsBehind(Start + 10s));
    EXPECT_EQ(slow.PaidUntil(), Start + Pace::Grace + 5s);
    EXPECT_FALSE(steady.IsBehind(Start + 10s));
}

// Honest clients send a head in one piece, so every moment of waiting for one counts against the client.
TEST(Pace, AWaitForAHeadCountsFromItsStart) {
    Pace pace;
    pace.HeadDueSince(Start);
    EXPECT_TRUE(pace.IsBehind(Start + 1ms));
    pace.AnswerOwed();
    EXPECT_FALSE(pace.IsBehind(Start + 1ms));
}

// Which connections make room when descriptors run short, by their place in the list.
TEST(MakingRoom, HeadsGoFirstThenTheBodiesFurthestBehindAndNobodyForRoomAlreadyOnItsWay) {
    const Standing oldHead{.awaitsHead = true, .paidUntil = Start - 3s};
    const Standing newHead{.awaitsHead = true, .paidUntil = Start - 1s};
    const Standing slowBody{.paidUntil = Start - 2s};
    const Standing slowerBody{.paidUntil = Start - 5s};
    const Standing keepingUp{.paidUntil = Start + 1s};
    const Standing owedAnAnswer{.paidUntil = Clock::time_point::max()};
    const Standing closed{.closed = true, .awaitsHead = true, .paidUntil = Start - 9s};
    struct Case {
        const char* what;
        std::vector<Standing> standings;
        std::size_t needed;
        std::size_t batch;
        std::vector<std::size_t> chosen;
    };
    const std::vector<Case> cases = {
        {"heads make the room", {slowBody, newHead, oldHead, keepingUp}, 1, 1, {2}},
        {"heads alone up to the batch", {slowBody, newHead, oldHead}, 1, 5, {1, 2}},
        {"too few heads: bodies furthest behind next", {slowBody, oldHead, slowerBody, keepingUp}, 2, 2, {1, 2}},
        {"nobody who keeps up or is owed an answer", {keepingUp, owedAnAnswer, slowBody}, 3, 3, {2}},
        {"connections that have closed make the room", {slowBody, closed, keepingUp}, 1, 4, {}},
        {"and heads go beside them", {closed, slowBody, newHead}, 1, 4, {2}},
        {"too few of them: bodies go too", {closed, slowBody, newHead}, 3, 4, {2, 1}},
    };
    for (const Case& c : cases) {
        std::vector<std::size_t> chosen = FurthestBehind(c.standings, c.needed, c.batch, Start);
        std::sort(chosen.begin(), chosen.end());
        std::vector<std::size_t> wanted = c.chosen;
        std::sort(wanted.begin(), wanted.end());
        EXPECT_EQ(chosen, wanted) << c.what;
    }
}

class Budget : public testing::Test {
protected:
    static constexpr std::size_t Capacity = 1000;

    // A body that has stalled since `since`, and whether it has been dropped.
    struct Body {
        Pace pace;
        bool dropped = false;
        std::optional<BodyBudget::Share> share;
    };

    bool Take(Body& body, std::size_t bytes, Clock::time_point since, Clock::time_point now) {
        body.pace.RateDueFrom(since);
        body.share = budget.Take(
            bytes, body.pace, [&body] { body.dropped = true; }, now);
        return body.share.has_value();
    }

    BodyBudget budget{Capacity};
};

TEST_F(Budget, GivesBackWhatAFinishedBodyHeld) {
    Body first;
    Body second;
    ASSERT_TRUE(Take(first, Capacity, Start, Start));
    EXPECT_FALSE(Take(second, 1, Start, Start)) << "over the budget while nobody is behind";
    first.share.reset();
    EXPECT_EQ(budget.Used(), 0U);
    EXPECT_TRUE(Take(second, Capacity, Start, Start));
    EXPECT_FALSE(first.dropped);
}

TEST_F(Budget, DropsTheBodiesFurthestBehindToMakeRoom) {
    Body oldest;
    Body older;
    Body fresh;
    Body newcomer;
    ASSERT_TRUE(Take(oldest, 400, Start, Start));
    ASSERT_TRUE(Take(older, 400, Start + 100ms, Start + 100ms));
    const Clock::time_point now = Start + 5s;
    ASSERT_TRUE(Take(fresh, 200, now, now));

    EXPECT_TRUE(Take(newcomer, 300, now, now));
    EXPECT_TRUE(oldest.dropped);
    EXPECT_FALSE(older.dropped) << "more was dropped than the newcomer needed";
    EXPECT_FALSE(fresh.dropped);
    EXPECT_EQ(budget.Used(), 900U);

    // What a dropped body gives back when its connection lets it go has been counted already.
    oldest.share.reset();
    EXPECT_EQ(budget.Used(), 900U);
}

// A long upload that keeps coming below the least rate falls further behind than a body that stopped a moment ago, yet
// it is the one making progress: bodies that have stalled go first, the longest stalled first, then those that still
// arrive, the one receiving least lately first.
TEST_F(Budget, DropsStalledBodiesBeforeAnyThatStillArriveHoweverSlowly) {
    Body phone;       // a steady half of the least rate, in small pieces
    Body trickle;     // a byte now and then
    Body stalledLong; // all at once, then nothing
    Body stalledLately;
    const std::size_t quarter = Capacity / 4;
    ASSERT_TRUE(Take(phone, quarter, Start, Start));
    ASSERT_TRUE(Take(trickle, quarter, Start, Start));
    ASSERT_TRUE(Take(stalledLong, quarter, Start + 2s, Start + 2s));
    stalledLong.pace.Moved(8 * Pace::LeastRate, Start + 2s);
    ASSERT_TRUE(Take(stalledLately, quarter, Start + 4s, Start + 4s));
    stalledLately.pace.Moved(8 * Pace::LeastRate, Start + 4s);
    const Clock::duration piece = 125ms;
    for (Clock::duration sent = piece; sent <= 6s; sent += piece) {
        phone.pace.Moved(Pace::LeastRate / 16, Start + sent);
        if (sent % 500ms == Clock::duration::zero())
            trickle.pace.Moved(1, Start + sent);
    }

    const Clock::time_point now = Start + 6s;
    const std::vector<const Body*> expected = {&stalledLong, &stalledLately, &trickle, &phone};
    std::vector<Body> newcomers(expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(Take(newcomers[i], quarter, now, now));
        for (std::size_t j = 0; j < expected.size(); ++j)
            EXPECT_EQ(expected[j]->dropped, j <= i) << "after newcomer " << i << ", body " << j;
    }
}

// A slow phone's save behind its pace is not dropped for a newcomer that would be turned away all the same.
TEST_F(Budget, TurnsAwayABodyThatEvenDroppingEveryoneBehindLeavesNoRoomForAndDropsNobody) {
    Body behind;
    Body fresh;
    Body newcomer;
    ASSERT_TRUE(Take(behind, 300, Start, Start));
    const Clock::time_point now = Start + 5s;
    ASSERT_TRUE(Take(fresh, 600, now, now));
    EXPECT_FALSE(Take(newcomer, 500, now, now));
    EXPECT_FALSE(behind.dropped) << "dropped for a newcomer that did not fit anyway";
    EXPECT_FALSE(fresh.dropped);
    EXPECT_EQ(budget.Used(), 900U);

    Body fits;
    EXPECT_TRUE(Take(fits, 400, now, now)) << "dropping the body behind makes the room";
    EXPECT_TRUE(behind.dropped);
}

} // namespace
} // namespace Tavrin::Server
