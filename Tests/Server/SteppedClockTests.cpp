#include "Server/Features/Week.h"
#include "Tests/Server/ServerTest.h"

#include <algorithm>
#include <functional>

namespace Tavrin::Server {
namespace {

using namespace std::chrono_literals;
using testing::AllOf;
using testing::Ge;
using testing::Le;
using WallTime = Tests::ServerProcess::WallTime;

// A Monday, a few seconds after midnight, in UTC.
const WallTime MondayMorning = std::chrono::sys_days(std::chrono::year(2027) / 1 / 11) + 3s;

// The real program, whose wall clock the test steps as a bad clock at boot or a wrong correction would, while its
// steady clock runs on.
class SteppedClock : public ProgramTest {
protected:
    explicit SteppedClock(std::optional<WallTime> runFrom = std::nullopt) : ProgramTest({}, runFrom) {
        if (!runFrom) {
            server.SetClock("+0");
            server.Start();
        }
    }

    static int RetryAfter(const Reply& reply) { return reply["retryAfter"].get<int>(); }

    // Another match, however soon after the last one.
    Reply PlayAgain(const Session& session) {
        Database(server.DatabaseFile())
            .Execute("UPDATE players SET last_ranked = 0 WHERE id = (SELECT player FROM sessions WHERE token_hash = ?)",
                     Crypto::Hash(session));
        return Report(session, Queue(session), 1);
    }
};

TEST_F(SteppedClock, HalfAYearAheadAndBackEndsNoSessionAndNoMatch) {
    const Session ann = NewPlayer("ann");
    const Session bob = NewPlayer("bob");
    const Reply match = Queue(ann);
    ASSERT_THAT(match, IsOk());

    server.SetClock("+181d");
    const Session carol = NewPlayer("carol");
    EXPECT_THAT(Queue(carol), IsOk());
    EXPECT_THAT(Social(bob, "friends"), IsOk());

    server.SetClock("+0");
    EXPECT_THAT(Social(bob, "friends"), IsOk());
    EXPECT_THAT(Social(carol, "friends"), IsOk());
    EXPECT_THAT(Report(ann, match, 1), IsOk());
}

TEST_F(SteppedClock, TwoDaysBackMakesNoWaitLongerThanItsOwnLength) {
    const Session ann = NewPlayer("ann");
    ASSERT_THAT(Report(ann, Queue(ann), 1), IsOk());
    ASSERT_THAT(SignIn("bob@example.com"), IsOk());
    constexpr int MostTries = 10;
    for (int i = 0; i < MostTries && SignIn("bob@example.com", "wrong password").status != 429; ++i) {
    }
    ASSERT_THAT(SignIn("bob@example.com"), IsRefused(429));

    server.SetClock("-2d");
    const Reply early = Report(ann, Queue(ann), 1);
    ASSERT_THAT(early, IsRefused(429));
    EXPECT_THAT(RetryAfter(early), AllOf(Ge(1), Le(10)));
    const Reply locked = SignIn("bob@example.com");
    ASSERT_THAT(locked, IsRefused(429));
    EXPECT_THAT(RetryAfter(locked), AllOf(Ge(1), Le(60)));
    EXPECT_THAT(SignIn("carol@example.com"), IsOk());
}

TEST_F(SteppedClock, ASessionOpenedAfterAStepBackOutlivesOlderOnes) {
    // As many devices as an account keeps, all signed in before the step.
    constexpr int Devices = 10;
    for (int i = 0; i < Devices; ++i)
        ASSERT_THAT(SignIn("ann@example.com"), IsOk());

    server.SetClock("-2d");
    const Session newest = SignIn("ann@example.com")["session"];
    ASSERT_THAT(SignIn("ann@example.com"), IsOk());
    EXPECT_THAT(Social(newest, "friends"), IsOk());
}

class SteppedAcrossAMonday : public SteppedClock {
protected:
    SteppedAcrossAMonday() : SteppedClock(MondayMorning) {}
};

TEST_F(SteppedAcrossAMonday, AMatchCountedInTheOlderWeekLeavesTheNewerOneStanding) {
    const Session ann = NewPlayer("ann");
    const Session bob = NewPlayer("bob");
    const std::string id = Found(ann, "Reds", "RED");
    ASSERT_THAT(Join(bob, id), IsOk());
    ASSERT_THAT(Report(ann, Queue(ann), 1), IsOk());

    server.SetClock(Tests::ServerProcess::ClockAt(MondayMorning - 30s));
    ASSERT_THAT(Report(bob, Queue(bob), 1), IsOk());

    server.SetClock(Tests::ServerProcess::ClockAt(MondayMorning + 1min));
    const Reply info = Guild(ann, "info");
    EXPECT_EQ(info["myContrib"], 1);
    EXPECT_EQ(info["total"], 2);
}

TEST_F(SteppedAcrossAMonday, AGuildCountedAWeekAheadIsListedByWhatItPlayed) {
    const Session ann = NewPlayer("ann");
    const Session bob = NewPlayer("bob");
    Found(ann, "Reds", "RED");
    Found(bob, "Blues", "BLU");
    server.SetClock(Tests::ServerProcess::ClockAt(MondayMorning + std::chrono::weeks(1)));
    ASSERT_THAT(Report(ann, Queue(ann), 1), IsOk());

    server.SetClock(Tests::ServerProcess::ClockAt(MondayMorning + 1min));
    for (int i = 0; i < 3; ++i)
        ASSERT_THAT(PlayAgain(bob), IsOk());
    const Reply browse = Guild(bob, "browse");
    ASSERT_EQ(browse["guilds"].size(), 2U);
    EXPECT_EQ(browse["guilds"][0]["name"], "Blues");
    EXPECT_EQ(browse["guilds"][0]["weekly"], 3);
    EXPECT_EQ(browse["guilds"][1]["weekly"], 1);
}

// More guilds than a browse lists: those counted a week ahead are placed by what they played, the busy one among this
// week's first and the idle ones after the whole page of this week's.
TEST_F(SteppedAcrossAMonday, ABrowseOfManyGuildsPlacesThoseCountedAheadByWhatTheyPlayed) {
    constexpr std::size_t Listed = 50;
    const int week = Week(std::chrono::time_point_cast<Time::duration>(server.Now())).Number();
    std::vector<int> weekly;
    int number = 0;
    const auto add = [&](int inWeek, int matches) {
        const std::string name = "guild " + std::to_string(++number);
        Database(server.DatabaseFile())
            .Execute("INSERT INTO guilds (public_id, name, name_key, tag, tag_key, members, week, matches) "
                     "VALUES (?1, ?1, ?1, ?2, ?2, 1, ?3, ?4)",
                     name, "T" + std::to_string(number), inWeek, matches);
        weekly.push_back(inWeek >= week ? matches : 0);
    };
    for (const int matches : {1, 3, 5, 201})
        add(week + 1, matches);
    add(week - 1, 1000);
    for (int matches = 2; matches <= 120; matches += 2)
        add(week, matches);

    const Reply browse = Guild(NewPlayer("ann"), "browse");
    std::sort(weekly.begin(), weekly.end(), std::greater<>());
    weekly.resize(Listed);
    EXPECT_EQ(browse.Column("guilds", "weekly"), json(weekly));
}

} // namespace
} // namespace Tavrin::Server
