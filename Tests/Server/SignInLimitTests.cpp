#include "Tests/Server/ServerTest.h"
#include "Tests/ServerProcess/AccountHold.h"
#include "Tests/ServerProcess/SignInFlood.h"

#include <algorithm>
#include <future>
#include <thread>

namespace Tavrin::Server {
namespace {

// The program is given a real password cost, so every sign-in here is a hash of about a tenth of a second, and an
// honest one beside a flood waits for a few of them.

// The flood's sign-ins that may get in while an honest one waits: a turn of each of the flood's addresses. One that
// waited behind the whole backlog would see four times as many.
constexpr int FloodSignInsOfAFairWait = 34;

// How long a flood is given to fill whatever it can.
constexpr std::chrono::seconds FloodFills{2};
constexpr int FirstFloodingHost = 10;
constexpr std::chrono::seconds BetweenHonestSignIns{1};
constexpr int HonestSignIns = 4;

// The account's allowance of wrong passwords an hour, from all addresses together.
constexpr int AccountGuessesAnHour = 20;
constexpr int GuessesBeforeALock = 5;

constexpr int LiveSessionsKept = 10;

class SignInLimits : public ProgramTest {
protected:
    // A request that only a signed-in player may make.
    Reply GuildInfo(const Session& session) { return Post("guild.php", {{"session", session}, {"action", "info"}}); }

    // 34 addresses signing in to one account, each with 4 sign-ins waiting: more than the server's whole backlog.
    Tests::SignInFlood::Shape FloodShape() const {
        return {.port = server.Port(),
                .firstHost = FirstFloodingHost,
                .hosts = 34,
                .waitingPerHost = 4,
                .email = "flood@example.com",
                .password = Password};
    }

    // Each honest sign-in beside the flood, a second apart, then `last` if there is one, each answered while the
    // flood's sign-ins got in fewer than a fair turn's worth. Counting the flood's sign-ins over the very moments of
    // each wait holds both sides to one pace, however busy the machine is at that moment.
    void ExpectFairSignInsBeside(const Tests::SignInFlood& flood, int host, const std::string& email,
                                 const std::function<Reply()>& last = {}) {
        int most = 0;
        const auto expectFair = [&](const std::function<Reply()>& signIn, const std::string& which) {
            const int before = flood.SignedIn();
            EXPECT_THAT(signIn(), IsOk()) << which;
            const int meanwhile = flood.SignedIn() - before;
            EXPECT_LT(meanwhile, FloodSignInsOfAFairWait) << which;
            most = std::max(most, meanwhile);
        };
        for (int attempt = 0; attempt < HonestSignIns; ++attempt) {
            expectFair([&] { return SignInFrom(host, email); }, "attempt " + std::to_string(attempt));
            std::this_thread::sleep_for(BetweenHonestSignIns);
        }
        if (last)
            expectFair(last, "the last sign-in");
        RecordProperty("mostFloodSignInsDuringAWait", most);
    }
};

TEST_F(SignInLimits, AnHonestPlayerAndANewAccountSignInBesideAFloodFromManyAddresses) {
    ASSERT_THAT(SignInFrom(3, "bea@example.com"), IsOk());
    ASSERT_THAT(SignInFrom(FirstFloodingHost, "flood@example.com"), IsOk());

    std::optional<Tests::SignInFlood> flood(std::in_place, FloodShape());
    std::this_thread::sleep_for(FloodFills);

    // The last for a new account.
    ExpectFairSignInsBeside(*flood, 3, "bea@example.com", [this] { return SignInFrom(4, "cid@example.com"); });

    const int floodSignIns = flood->SignedIn();
    flood.reset();
    RecordProperty("floodSignIns", floodSignIns);
    EXPECT_GT(floodSignIns, 0) << "the flooding account itself was shut out";
}

// Strangers keep the account's places for sign-ins by password full, two with passwords too short to be checked and
// more from fresh addresses with wrong ones, beside a flood that fills the whole backlog. The owner signs in from where
// it signed in before, and that way in is its own.
TEST_F(SignInLimits, TheOwnerSignsInBesideStrangersHoldingItsAccountAndAFlood) {
    constexpr int Owner = 3;
    constexpr int FirstHolder = 200;
    ASSERT_THAT(SignInFrom(Owner, "ann@example.com"), IsOk());
    ASSERT_THAT(SignInFrom(FirstFloodingHost, "flood@example.com"), IsOk());
    EXPECT_THAT(SignInFrom(FirstHolder, "ann@example.com", "x"), IsRefused(400));

    std::optional<Tests::AccountHold> hold(
        std::in_place,
        Tests::AccountHold::Shape{.port = server.Port(), .firstHost = FirstHolder, .email = "ann@example.com"});
    std::optional<Tests::SignInFlood> flood(std::in_place, FloodShape());
    std::this_thread::sleep_for(FloodFills);

    ExpectFairSignInsBeside(*flood, Owner, "ann@example.com");
    const int freshHolders = hold->FreshHosts();
    hold.reset();
    flood.reset();
    RecordProperty("freshHolders", freshHolders);
}

// One account has only a few sign-ins waiting at once, so a guesser that its wrong passwords have locked out must not
// hold those places with the refusals it keeps asking for.
TEST_F(SignInLimits, AGuesserHeldOffAnAccountCannotKeepItsOwnerWaiting) {
    constexpr int Guesser = 20;
    constexpr int GuessingThreads = 4;
    constexpr int OwnerSignIns = 10;
    constexpr int MostGuesses = 100'000; // so that the guessers stop by themselves
    ASSERT_THAT(SignInFrom(3, "ann@example.com"), IsOk());
    const auto fairWait = FairWaitBesideAFlood(3, "ann@example.com");
    for (int guess = 0; guess < GuessesBeforeALock; ++guess)
        ASSERT_THAT(SignInFrom(Guesser, "ann@example.com", "wrong guess"), IsRefused(401));

    std::atomic<bool> guessing = true;
    std::atomic<int> guesses = 0;
    std::vector<std::future<void>> threads;
    threads.reserve(GuessingThreads);
    for (int thread = 0; thread < GuessingThreads; ++thread) {
        threads.push_back(std::async(std::launch::async, [&] {
            for (int i = 0; guessing && i < MostGuesses; ++i) {
                SignInFrom(Guesser, "ann@example.com", "wrong guess");
                ++guesses;
            }
        }));
    }
    for (int attempt = 0; attempt < OwnerSignIns; ++attempt) {
        const auto [reply, took] = TimedSignInFrom(3, "ann@example.com");
        EXPECT_THAT(reply, IsOk()) << "attempt " << attempt;
        EXPECT_LT(took, fairWait) << "attempt " << attempt;
    }
    guessing = false;
    for (std::future<void>& thread : threads)
        thread.get();
    RecordProperty("refusedGuesses", guesses.load());
}

TEST_F(SignInLimits, AnAccountKeepsItsNewestSessionsAndTheOldestLapse) {
    constexpr int SignIns = LiveSessionsKept + 3;
    std::vector<Session> sessions;
    for (int i = 0; i < SignIns; ++i) {
        const Reply reply = SignInFrom(3, "ann@example.com");
        ASSERT_THAT(reply, IsOk());
        sessions.push_back(reply["session"]);
    }
    for (int i = 0; i < SignIns - LiveSessionsKept; ++i)
        EXPECT_THAT(GuildInfo(sessions[i]), IsRefused(401)) << "session " << i;
    for (int i = SignIns - LiveSessionsKept; i < SignIns; ++i)
        EXPECT_THAT(GuildInfo(sessions[i]), IsOk()) << "session " << i;

    // Using a session keeps it: the one used last is not the next to go.
    const Session oldestKept = sessions[SignIns - LiveSessionsKept];
    Database(server.DatabaseFile())
        .Execute("UPDATE sessions SET last_used = last_used + 3600000 WHERE token_hash = ?", Crypto::Hash(oldestKept));
    ASSERT_THAT(SignInFrom(3, "ann@example.com"), IsOk());
    EXPECT_THAT(GuildInfo(oldestKept), IsOk());
    EXPECT_THAT(GuildInfo(sessions[SignIns - LiveSessionsKept + 1]), IsRefused(401));
}

// The owner mistypes once; then guesses from elsewhere spend the account's allowance for the hour.
TEST_F(SignInLimits, AnOwnerWhoMistypedOnceIsNotShutOutByOthersGuesses) {
    constexpr int Owner = 3;
    ASSERT_THAT(SignInFrom(Owner, "ann@example.com"), IsOk());
    ASSERT_THAT(SignInFrom(Owner, "ann@example.com", "wrong guess"), IsRefused(401));
    int host = 20;
    for (int guess = 1; guess < AccountGuessesAnHour; ++guess) {
        if (guess % (GuessesBeforeALock - 1) == 0)
            ++host;
        ASSERT_THAT(SignInFrom(host, "ann@example.com", "wrong guess"), IsRefused(401)) << "guess " << guess;
    }
    EXPECT_THAT(SignInFrom(Owner, "ann@example.com"), IsOk());

    // The allowance still holds against the guessers: none of them is locked, but the last sent several and is not
    // heard, with the right password or not, while an address that sent none still is.
    EXPECT_THAT(SignInFrom(host, "ann@example.com", "wrong guess"), IsRefused(429));
    EXPECT_THAT(SignInFrom(host, "ann@example.com"), IsRefused(429));
    EXPECT_THAT(SignInFrom(40, "ann@example.com"), IsOk());
}

} // namespace
} // namespace Tavrin::Server
