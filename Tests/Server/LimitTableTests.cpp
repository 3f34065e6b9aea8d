#include "Server/Features/OpenMatches.h"
#include "Server/Features/PasswordGuesses.h"
#include "Server/Support/Allowance.h"
#include "Server/Support/WorkerPool.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <malloc.h>

#include <future>
#include <latch>

#ifdef __SANITIZE_ADDRESS__
// The address sanitizer's own count of the bytes that the program holds.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace Tavrin::Server {
namespace {

using namespace std::chrono_literals;
using testing::Le;

constexpr int Million = 1'000'000;
// Each table's most entries, with room to spare.
constexpr double FullTableMegabytes = 40;
const Time Start = Time(std::chrono::sys_days(std::chrono::year(2026) / 12 / 30));

// What the tables hold on the heap, for the record of what a full one costs. The sanitizers keep freed memory aside
// for a while, so the resident size would not tell.
double HeapMegabytes() {
#ifdef __SANITIZE_ADDRESS__
    const std::size_t bytes = __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    const std::size_t bytes = heap.uordblks + heap.hblkhd;
#endif
    return static_cast<double>(bytes) / 1e6;
}

// Records what a table has grown by since `before`, and checks it against what a full one should cost.
void ExpectGrowthWithin(double before, double megabytes) {
    const double grown = HeapMegabytes() - before;
    testing::Test::RecordProperty("heapMegabytes", fmt::format("{:.1f}", grown));
    fmt::print("after a million distinct keys, the table holds {:.1f} MB of the heap\n", grown);
    EXPECT_LT(grown, megabytes);
}

// An address of its own for each number, as an attacker with a block of IPv6 addresses has.
std::string Address(int n) {
    return fmt::format("2001:db8:{:x}:{:x}::", n >> 16, n & 0xffff);
}

bool IsAdmitted(const std::variant<PasswordGuesses::Ticket, std::chrono::milliseconds>& admission) {
    return std::holds_alternative<PasswordGuesses::Ticket>(admission);
}

// One guess, settled as wrong or right.
bool Guess(PasswordGuesses& guesses, PlayerId player, const std::string& sender, Time now, bool correct = false) {
    auto admission = guesses.Admit(player, sender, now);
    if (!IsAdmitted(admission))
        return false;
    std::get<PasswordGuesses::Ticket>(admission).Settle(correct, now);
    return true;
}

TEST(PasswordGuessTable, ACheckThatFailsOnOurSideCountsAsNoGuess) {
    PasswordGuesses guesses;
    for (int i = 0; i < 10; ++i) {
        auto admission = guesses.Admit(1, "203.0.113.5", Start);
        ASSERT_TRUE(IsAdmitted(admission)) << "check " << i;
        // The hash runs out of memory and throws: the ticket goes unsettled.
    }
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(Guess(guesses, 1, "203.0.113.5", Start)) << "guess " << i;
    EXPECT_FALSE(Guess(guesses, 1, "203.0.113.5", Start, true)) << "five wrong guesses lock the sender";
    EXPECT_TRUE(Guess(guesses, 1, "203.0.113.6", Start, true));
}

// One wrong guess every half minute, from a fresh address each time, so the account's hour never ends.
TEST(PasswordGuessTable, ATrickleFromFreshAddressesIsForgottenAsItGoes) {
    constexpr auto Pause = 30s;
    PasswordGuesses guesses;
    std::size_t most = 0;
    Time now = Start;
    for (int guess = 0; guess < 6 * 120; ++guess, now += Pause) {
        Guess(guesses, 1, Address(guess), now);
        most = std::max(most, guesses.Entries());
    }
    // An hour of guesses, a minute's more before the sweep, and the account.
    EXPECT_THAT(most, Le(1h / Pause + 2 * (1min / Pause) + 1));
}

// Time moves on through the flood, so that what was used last stands out.
TEST(PasswordGuessTable, AMillionAddressesAndAMillionAccountsKeepTheTablesBounded) {
    PasswordGuesses guesses;
    const double before = HeapMegabytes();
    for (int n = 0; n < Million; ++n) {
        Guess(guesses, 1, Address(n), Start + 1ms * n);
        Guess(guesses, 2 + n, "198.51.100.7", Start + 1ms * n);
    }
    ASSERT_THAT(guesses.Entries(), Le(2 * PasswordGuesses::MostEntries));
    ExpectGrowthWithin(before, FullTableMegabytes);

    // The account that the flood guessed at all along still has its allowance spent, so an address that has sent two
    // wrong passwords is not heard, and another flood pushes out older senders than that one.
    const Time later = Start + 1ms * Million + 1s;
    EXPECT_TRUE(Guess(guesses, 1, "192.0.2.1", later));
    EXPECT_TRUE(Guess(guesses, 1, "192.0.2.1", later));
    EXPECT_FALSE(Guess(guesses, 1, "192.0.2.1", later, true));
    for (std::size_t n = 0; n < PasswordGuesses::MostEntries / 2; ++n)
        Guess(guesses, 3, Address(static_cast<int>(n)), later + 1s);
    EXPECT_FALSE(Guess(guesses, 1, "192.0.2.1", later + 2s, true));
    EXPECT_TRUE(Guess(guesses, 1, "192.0.2.2", later + 2s, true));
}

TEST(AllowanceTable, AMillionKeysKeepItBoundedAndAKeyThatSpentItsAllowanceRemembered) {
    constexpr int Size = 30;
    Allowance allowance(Size, 2min);
    for (int i = 0; i < Size; ++i)
        ASSERT_EQ(allowance.Take("192.0.2.1", Start), std::nullopt);
    ASSERT_NE(allowance.Take("192.0.2.1", Start), std::nullopt);

    const double before = HeapMegabytes();
    for (int n = 0; n < Million; ++n)
        ASSERT_EQ(allowance.Take(Address(n), Start + 1ms * (n / 1000)), std::nullopt);
    EXPECT_THAT(allowance.Entries(), Le(Allowance::MostKeys));
    ExpectGrowthWithin(before, FullTableMegabytes);
    EXPECT_NE(allowance.Take("192.0.2.1", Start + 2s), std::nullopt);
}

// Jobs that wait until the test lets them go, on a pool of one thread.
class WorkerPoolTable : public testing::Test {
protected:
    static constexpr std::size_t Backlog = 4;

    ~WorkerPoolTable() override { release.count_down(); }

    // Returns whether it was taken; a job is recorded under its name as it runs, or as it is turned away later.
    bool Post(const std::string& sender, const std::string& account, const std::string& name, bool kept = false) {
        return pool->TryPost(sender, account,
                             {.run =
                                  [this, name] {
                                      release.wait();
                                      const std::scoped_lock lock(mutex);
                                      ran.push_back(name);
                                  },
                              .finish = {},
                              .turnAway =
                                  [this, name] {
                                      const std::scoped_lock lock(mutex);
                                      turnedAway.push_back(name);
                                  }},
                             kept);
    }

    // The one thread is busy with this, so the rest wait.
    void Occupy() {
        std::latch started(1);
        ASSERT_TRUE(pool->TryPost([&] {
            started.count_down();
            release.wait();
        }));
        started.wait();
    }

    std::vector<std::string> TurnedAway() {
        const std::scoped_lock lock(mutex);
        return turnedAway;
    }

    std::latch release{1};
    std::mutex mutex;
    std::vector<std::string> turnedAway;
    std::vector<std::string> ran;
    std::optional<WorkerPool> pool{
        std::in_place, WorkerPool::Limits{.threads = 1, .backlog = Backlog, .perSender = 3, .perAccount = 2}};
};

TEST_F(WorkerPoolTable, WhenTheBacklogIsFullTheBusiestSenderMakesRoomForANewOne) {
    Occupy();
    EXPECT_TRUE(Post("a", "", "a1"));
    EXPECT_TRUE(Post("a", "", "a2"));
    EXPECT_TRUE(Post("a", "", "a3"));
    EXPECT_FALSE(Post("a", "", "a4")) << "over the sender's share";
    EXPECT_TRUE(Post("b", "", "b1"));
    EXPECT_TRUE(TurnedAway().empty());

    EXPECT_TRUE(Post("c", "", "c1")) << "the backlog is full, but c has nothing waiting";
    EXPECT_THAT(TurnedAway(), testing::ElementsAre("a3"));
    EXPECT_TRUE(Post("d", "", "d1"));
    EXPECT_THAT(TurnedAway(), testing::ElementsAre("a3", "a2")) << "a is still the busiest";
    EXPECT_TRUE(Post("e", "", "e1"));
    EXPECT_THAT(TurnedAway(), testing::ElementsAre("a3", "a2", "d1")) << "among equals, the newest job goes";
    EXPECT_FALSE(Post("b", "", "b2")) << "b would have more waiting than anybody it could take the place of";
}

TEST_F(WorkerPoolTable, AnAccountHasItsShareWhoeverSendsItsJobs) {
    Occupy();
    EXPECT_TRUE(Post("a", "ann", "a1"));
    EXPECT_TRUE(Post("c", "", "c1"));
    EXPECT_TRUE(Post("d", "", "d1"));
    EXPECT_TRUE(Post("b", "ann", "b1"));
    EXPECT_FALSE(Post("e", "ann", "e1")) << "ann has two already";

    // A job that gives up its place gives its account's back.
    EXPECT_TRUE(Post("e", "", "e2"));
    EXPECT_THAT(TurnedAway(), testing::ElementsAre("b1"));
    EXPECT_TRUE(Post("f", "ann", "f1"));
}

// A sign-in from where its account was signed in to before has a place that strangers cannot take, keeps it however
// many newcomers come, and has one turn in four wherever others wait, but no more, however many such sign-ins wait.
TEST_F(WorkerPoolTable, AKeptJobGivesUpNoPlaceAndTakesOneTurnInFour) {
    static_assert(WorkerPool::TurnsPerKept == 4);
    constexpr std::size_t Backlog = 8;
    pool.emplace(WorkerPool::Limits{.threads = 1, .backlog = Backlog, .perSender = 3, .perAccount = 2});
    Occupy(); // a turn of the others
    EXPECT_TRUE(Post("a", "", "a1"));
    EXPECT_TRUE(Post("b", "", "b1"));
    EXPECT_TRUE(Post("k", "ann", "k1", true));
    EXPECT_TRUE(Post("k", "ann", "k2", true)) << "a sender's second kept job is kept as well";
    EXPECT_FALSE(Post("z", "ann", "z1", true)) << "ann's kept jobs have their share, from whoever sends them";
    EXPECT_TRUE(Post("m", "", "m1", true));
    EXPECT_TRUE(Post("c", "", "c1"));
    EXPECT_TRUE(Post("d", "", "d1"));
    EXPECT_TRUE(Post("e", "", "e1"));
    EXPECT_TRUE(Post("f", "", "f1"));
    EXPECT_THAT(TurnedAway(), testing::ElementsAre("e1")) << "the newest that may be given up goes";
    EXPECT_TRUE(Post("n", "", "n1", true));
    // Kept jobs fill at most half the backlog: past that a job is kept no more, and gives way like any other.
    EXPECT_TRUE(Post("g", "", "g1", true));
    EXPECT_TRUE(Post("s", "ann", "s1")) << "a stranger's job for ann has the others' share";
    EXPECT_THAT(TurnedAway(), testing::ElementsAre("e1", "f1", "d1", "g1"));

    release.count_down();
    const std::vector<std::string> order{"a1", "b1", "k1", "c1", "s1", "m1", "n1", "k2"};
    while (true) {
        const std::scoped_lock lock(mutex);
        if (ran.size() == order.size())
            break;
    }
    const std::scoped_lock lock(mutex);
    EXPECT_EQ(ran, order) << "one kept job after every three others, from each sender with kept jobs in turn";
}

TEST_F(WorkerPoolTable, AMillionSendersAndAccountsKeepItsTablesAsSmallAsItsBacklog) {
    Occupy();
    for (int n = 0; n < Million; ++n)
        ASSERT_TRUE(Post(Address(n), "account" + std::to_string(n), ""));
    EXPECT_THAT(pool->Entries(), Le(2 * (Backlog + 1)));
    EXPECT_EQ(TurnedAway().size(), Million - Backlog);
}

TEST(OpenMatchTable, AMillionPlayersKeepTheNewestMatchesOpen) {
    OpenMatches matches;
    const double before = HeapMegabytes();
    for (int n = 0; n < Million; ++n) {
        matches.Put(n + 1, Answer::Ok({{"ok", true}, {"matchToken", std::to_string(n)}}), Start + 1ms * (n / 1000));
        if (n % 2 == 1)
            matches.Close(n + 1);
    }
    EXPECT_THAT(matches.Entries(), Le(3 * OpenMatches::MostOpen + 1));
    ExpectGrowthWithin(before, FullTableMegabytes);
    const Time now = Start + 1s * Million / 1000;
    EXPECT_NE(matches.Find(Million - 1, now), std::nullopt);
    EXPECT_EQ(matches.Find(Million, now), std::nullopt) << "a closed match stays closed";
    EXPECT_EQ(matches.Find(1, now), std::nullopt);
}

} // namespace
} // namespace Tavrin::Server
