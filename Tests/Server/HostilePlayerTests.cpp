#include "Server/Features/Accounts.h"
#include "Tests/Server/ServerTest.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <future>
#include <thread>

namespace Tavrin::Server {
namespace {

using testing::HasSubstr;
using Tests::HttpClient;

// The share of their rate alone that honest savers keep beside a hostile one, with room for a machine that runs other
// tests: the hostile player's reading costs the savers some of a crowded machine's time. The benchmark holds them to
// within a fifth, on a quiet one.
constexpr double SaveRateKept = 0.5;
// The same beside refused saves of a padded copy, whose eight hostile connections read answers a hundred times the size
// of a save and so take more of a crowded machine: where each refusal cost the writer a whole answer, savers kept about
// one part in a hundred. The benchmark holds them to a half, on a quiet machine.
constexpr double SaveRateKeptBesideRefusals = 0.2;
// How often the hostile player sends its comma deck: faster than the writing thread could split it into cards, were
// it let through to that thread.
constexpr auto CommaDeckPause = std::chrono::microseconds(1'000'000 / 120);

// New accounts that one address may make at once.
constexpr int NewAccountsAtOnce = 30;

// The longest deck that the game can send: its eight longest card names.
const std::string LongestDeck =
    "Bastion Tower,Railgun Tower,Shotgun Tower,Cannon Tower,Hornet Tower,Mortar Tower,Sentry Tower,Sniper Tower";

class HostilePlayer : public ProgramTest {
protected:
    std::int64_t Count(Sql sql, const Session& session) {
        return Database(server.DatabaseFile()).Number(sql, Crypto::Hash(session)).value();
    }

    // As the database has it, wherever its pages are at the moment.
    std::int64_t StoredPages() { return Database(server.DatabaseFile()).Number("PRAGMA page_count").value(); }

    std::string StoredDeck(const Session& session) {
        Database db(server.DatabaseFile());
        Rows row = db.Query("SELECT cards FROM decks JOIN sessions USING (player) WHERE token_hash = ?",
                            Crypto::Hash(session));
        return row.Next() ? row.Text(0) : "";
    }

    // Saves of 2 kB by several players at once, each one after another on a connection of its own, for `span`.
    double SavesPerSecond(const std::vector<Session>& savers, std::chrono::milliseconds span) {
        std::atomic<int> saves = 0;
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::future<void>> saving;
        saving.reserve(savers.size());
        for (const Session& saver : savers) {
            saving.push_back(std::async(std::launch::async, [&, saver] {
                HttpClient client(server.Port());
                const std::string profile = json{{"p", std::string(2000, 'x')}}.dump();
                const std::string body = json{{"session", saver}, {"profile", profile}}.dump();
                while (std::chrono::steady_clock::now() - start < span) {
                    EXPECT_EQ(client.Post("/api/profile.php", body).status, 200);
                    ++saves;
                }
            }));
        }
        for (std::future<void>& saver : saving)
            saver.get();
        return saves / std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    // The median rates of honest saves alone and beside `attack`, which runs until its flag is cleared. Rounds alone
    // and beside take turns, so that a machine that slows down in the middle slows both.
    std::pair<double, double> SavesAloneAndBeside(const std::vector<Session>& savers,
                                                  const std::function<void(const std::atomic<bool>&)>& attack) {
        std::vector<double> alone;
        std::vector<double> beside;
        for (int round = 0; round < 3; ++round) {
            alone.push_back(SavesPerSecond(savers, 400ms));
            std::atomic<bool> attacking = true;
            auto attacked = std::async(std::launch::async, [&] { attack(attacking); });
            beside.push_back(SavesPerSecond(savers, 400ms));
            attacking = false;
            attacked.get();
        }
        std::sort(alone.begin(), alone.end());
        std::sort(beside.begin(), beside.end());
        RecordProperty("savesAlone", static_cast<int>(alone[1]));
        RecordProperty("savesBeside", static_cast<int>(beside[1]));
        return {alone[1], beside[1]};
    }
};

// A player stores the copy whose answer is the most work to make, then keeps sending saves from a copy that it can
// never match, on many connections at once, each of which is answered with that copy.
TEST_F(HostilePlayer, HonestSavesKeepTheirPaceBesideRefusedSavesOfAPaddedCopy) {
    constexpr int Savers = 8;
    constexpr int HostileConnections = 8;
    std::vector<Session> savers = AddPlayers(Savers + 1);
    const Session hostile = savers.back();
    savers.pop_back();
    const std::string padded = "{}" + std::string(65'438, '\n');
    ASSERT_THAT(Save(hostile, padded), IsOk());
    const std::string refused = json{{"session", hostile}, {"profile", "{}"}, {"base", "0000000000000000"}}.dump();

    const Tests::HttpReply one = server.Post("/api/profile.php", refused);
    ASSERT_EQ(one.status, 409);
    EXPECT_EQ(json::parse(one.body)["profile"], padded);
    EXPECT_LT(one.body.size(), 2 * padded.size() + 200) << "the answer grew past the copy that it carries";

    const auto [alone, beside] = SavesAloneAndBeside(savers, [&](const std::atomic<bool>& attacking) {
        std::vector<std::future<void>> connections;
        for (int i = 0; i < HostileConnections; ++i) {
            connections.push_back(std::async(std::launch::async, [&] {
                HttpClient client(server.Port());
                while (attacking)
                    ASSERT_THAT(client.Post("/api/profile.php", refused).status, testing::AnyOf(409, 429));
            }));
        }
        for (std::future<void>& connection : connections)
            connection.get();
    });
    EXPECT_GT(beside, SaveRateKeptBesideRefusals * alone) << "saves a second alone " << alone << ", beside " << beside;
    Database db(server.DatabaseFile());
    Rows stored = db.Query("SELECT profile FROM profiles JOIN sessions USING (player) WHERE token_hash = ?",
                           Crypto::Hash(hostile));
    EXPECT_TRUE(stored.Next() && stored.Text(0) == padded) << "a refused save changed the copy";
}

// Everything in here that is long enough to cost real work is turned away before it waits for the writing thread,
// which is held up by a lock taken behind the server's back.
TEST_F(HostilePlayer, OverlongTextsAreRefusedWithoutWaitingForTheWriter) {
    const Session ann = AddPlayers(1)[0];
    ASSERT_THAT(Queue(ann, "Scout,Tank"), IsOk());

    const std::string commas(130'900, ',');
    const std::string huge(20'000, 'a');
    const std::pair<const char*, json> requests[] = {
        {"queue.php", {{"session", ann}, {"deck", commas}}},
        {"queue.php", {{"session", ann}, {"deck", LongestDeck + ",Tank"}}},
        {"email-auth.php", {{"email", huge + "@example.com"}, {"password", Password}}},
        {"email-auth.php", {{"email", "ann@example.com"}, {"password", huge}}},
        {"auth.php", {{"idToken", huge + huge}}},
        {"report.php", {{"session", ann}, {"matchToken", huge}, {"score", 1}, {"build", "x"}}},
        {"report.php", {{"session", ann}, {"matchToken", "x"}, {"score", 1}, {"build", huge}}},
        {"profile.php", {{"session", huge}, {"profile", "{}"}}},
        {"guild.php", {{"session", ann}, {"action", huge}}},
        {"guild.php", {{"session", ann}, {"action", "create"}, {"name", huge}, {"tag", "AB"}}},
        {"guild.php", {{"session", ann}, {"action", "create"}, {"name", "Reds"}, {"tag", huge}}},
        {"guild.php", {{"session", ann}, {"action", "join"}, {"guildId", huge}}},
        {"social.php", {{"session", ann}, {"action", "lookup"}, {"query", huge}}},
        {"social.php", {{"session", ann}, {"action", "add"}, {"sub", huge}}},
    };

    // A request that waited for the writer would wait out the database's five seconds before it is refused: half of
    // that tells the two apart however busy the machine is.
    constexpr auto WithoutTheWriter = 2500ms;
    Database lock(server.DatabaseFile());
    Transaction held(lock, Transaction::Mode::Write);
    for (const auto& [endpoint, body] : requests) {
        const auto sent = std::chrono::steady_clock::now();
        EXPECT_THAT(Post(endpoint, body), IsRefused(400)) << endpoint << ' ' << body.dump().substr(0, 80);
        EXPECT_LT(std::chrono::steady_clock::now() - sent, WithoutTheWriter) << endpoint;
    }
    held.Commit();
    EXPECT_EQ(StoredDeck(ann), "Scout,Tank");
    const Session bob = NewPlayer("bob");
    EXPECT_THAT(Queue(bob, LongestDeck), IsOk());
    EXPECT_EQ(StoredDeck(bob), LongestDeck);
}

TEST_F(HostilePlayer, HonestSavesKeepTheirPaceBesideACommaDeck) {
    constexpr int Savers = 8;
    std::vector<Session> savers = AddPlayers(Savers + 1);
    const std::string commaDeck = json{{"session", savers.back()}, {"deck", std::string(130'900, ',')}}.dump();
    savers.pop_back();
    const auto [alone, beside] = SavesAloneAndBeside(savers, [&](const std::atomic<bool>& attacking) {
        HttpClient client(server.Port());
        for (auto next = std::chrono::steady_clock::now(); attacking; next += CommaDeckPause) {
            client.Post("/api/queue.php", commaDeck);
            std::this_thread::sleep_until(next + CommaDeckPause);
        }
    });
    // The comma deck is refused by its length on the network thread, so the writing thread never sees it.
    EXPECT_GT(beside, SaveRateKept * alone) << "saves a second alone " << alone << ", beside " << beside;
}

TEST_F(HostilePlayer, TenThousandQueuesOfOneAccountKeepOneOpenMatch) {
    const Session ann = AddPlayers(1)[0];
    HttpClient client(server.Port());
    const std::string body = json{{"session", ann}, {"elo", 1000}, {"deck", "Scout,Tank"}, {"levels", 1}}.dump();
    const json first = json::parse(client.Post("/api/queue.php", body).body);
    const std::int64_t storedAfterFirst = StoredPages();
    for (int i = 1; i < 10'000; ++i) {
        const Tests::HttpReply reply = client.Post("/api/queue.php", body);
        ASSERT_EQ(reply.status, 200);
        ASSERT_EQ(json::parse(reply.body)["matchToken"], first["matchToken"]) << "queue " << i;
    }
    EXPECT_EQ(
        Count("SELECT count(*) FROM matches WHERE player = (SELECT player FROM sessions WHERE token_hash = ?)", ann),
        1);
    EXPECT_EQ(StoredPages(), storedAfterFirst);
}

TEST_F(HostilePlayer, QueueingAgainGivesTheSameOpponentUntilTheMatchIsReported) {
    for (const Session& other : AddPlayers(20))
        ASSERT_THAT(Queue(other, "Scout,Tank"), IsOk());
    const Session ann = NewPlayer("ann");

    const Reply offer = Queue(ann, "Scout");
    for (int i = 1; i < 40; ++i)
        ASSERT_EQ(Queue(ann, "Tank").body, offer.body) << "queue " << i;
    EXPECT_THAT(Report(ann, offer, 1), IsOk());

    const Reply next = Queue(ann, "Tank");
    EXPECT_NE(next["matchToken"], offer["matchToken"]);
    EXPECT_THAT(Report(ann, offer, 1), IsOk()) << "a settled match keeps its answer";
    EXPECT_EQ(
        Count("SELECT count(*) FROM matches WHERE player = (SELECT player FROM sessions WHERE token_hash = ?)", ann),
        2);
}

// Each sign-in of the flood is a right password, so each costs a hash.
TEST_F(HostilePlayer, ASignInFloodFromAFewAddressesLeavesRoomForAnother) {
    constexpr std::array floodingHosts{2, 4, 5};
    constexpr int ThreadsPerHost = 32;
    // Of each host's threads, these try for new accounts, enough to reach the allowance within seconds.
    constexpr int FreshThreadsPerHost = 4;
    ASSERT_THAT(SignInFrom(3, "bea@example.com"), IsOk());
    const auto fairWait = FairWaitBesideAFlood(3, "bea@example.com");
    for (const int host : floodingHosts)
        ASSERT_THAT(SignInFrom(host, fmt::format("flood{}@example.com", host)), IsOk());

    std::atomic<bool> flooding = true;
    // Each host's refusals for making too many new accounts.
    std::array<std::atomic<int>, floodingHosts.size()> refusedNew{};
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    std::vector<std::future<void>> flood;
    for (std::size_t h = 0; h < floodingHosts.size(); ++h) {
        for (int thread = 0; thread < ThreadsPerHost; ++thread) {
            flood.push_back(std::async(std::launch::async, [&, h, thread] {
                const int host = floodingHosts[h];
                for (int i = 0; flooding && std::chrono::steady_clock::now() < deadline; ++i) {
                    if (thread >= FreshThreadsPerHost) {
                        SignInFrom(host, fmt::format("flood{}@example.com", host));
                    } else if (const Reply reply =
                                   SignInFrom(host, fmt::format("new{}x{}x{}@example.com", host, thread, i));
                               reply.status == 429 && reply.body.is_object() &&
                               reply.body.value("error", "") == Accounts::TooManyNew) {
                        ++refusedNew[h];
                    }
                }
            }));
        }
    }
    // Long enough for the flood to fill whatever it can.
    std::this_thread::sleep_for(1s);

    for (int attempt = 0; attempt < 3; ++attempt) {
        const auto [reply, took] = TimedSignInFrom(3, "bea@example.com");
        EXPECT_THAT(reply, IsOk()) << "attempt " << attempt;
        EXPECT_LT(took, fairWait) << "attempt " << attempt;
    }
    // The flood goes on until every host has been told that it has made too many.
    const auto allRefused = [&] {
        return std::all_of(refusedNew.begin(), refusedNew.end(), [](const std::atomic<int>& n) { return n > 0; });
    };
    while (!allRefused() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(100ms);
    flooding = false;
    for (std::future<void>& thread : flood)
        thread.get();
    EXPECT_TRUE(allRefused()) << "a host was never refused new accounts";
    Database db(server.DatabaseFile());
    // With the account that each address made before the flood, within the address's allowance however fast it went.
    for (const int host : floodingHosts) {
        const std::string pattern = fmt::format("new{}x%", host);
        EXPECT_EQ(db.Number("SELECT count(*) FROM email_logins WHERE email_key LIKE ?", pattern).value() + 1,
                  NewAccountsAtOnce)
            << "new accounts from 127.0.0." << host;
    }
}

TEST_F(HostilePlayer, WrongPasswordsKeepOutTheirSenderButNotTheOwner) {
    ASSERT_THAT(SignInFrom(3, "ann@example.com"), IsOk());
    for (int i = 0; i < 5; ++i)
        EXPECT_THAT(SignInFrom(2, "ann@example.com", "wrong guess"), IsRefused(401));
    const Reply locked = SignInFrom(2, "ann@example.com");
    EXPECT_THAT(locked, IsRefused(429));
    EXPECT_THAT(locked["retryAfter"].get<int>(), testing::AllOf(testing::Ge(59), testing::Le(60)));
    EXPECT_THAT(SignInFrom(3, "ann@example.com"), IsOk());
    EXPECT_THAT(SignInFrom(4, "ann@example.com"), IsOk());

    // Many addresses with a few guesses each: once the account's allowance of guesses has gone, each is heard until
    // it has sent two, and the owner still gets in from wherever the guesses did not come from.
    int refusedUnheard = 0;
    for (int host = 10; host < 30; ++host) {
        for (int guess = 0; guess < 3; ++guess)
            refusedUnheard += SignInFrom(host, "ann@example.com", "wrong guess").status == 429;
    }
    EXPECT_GE(refusedUnheard, 10);
    EXPECT_THAT(SignInFrom(5, "ann@example.com"), IsOk());
}

// Damage that the server would otherwise only meet when a player's request touches it.
void Corrupt(const std::filesystem::path& file) {
    Database db(file);
    db.Script("PRAGMA wal_checkpoint(TRUNCATE)");
    const std::int64_t page =
        db.Number("SELECT rootpage FROM sqlite_schema WHERE name = 'ranked_players_by_name'").value();
    const std::int64_t pageSize = db.Number("PRAGMA page_size").value();
    const int descriptor = open(file.c_str(), O_WRONLY | O_CLOEXEC);
    const std::string garbage(static_cast<std::size_t>(pageSize), '\xee');
    ASSERT_EQ(pwrite(descriptor, garbage.data(), garbage.size(), (page - 1) * pageSize), pageSize);
    close(descriptor);
}

// Root may write any file that is not marked immutable.
bool MarkImmutable(const std::filesystem::path& file, bool immutable) {
    if (geteuid() != 0)
        return true;
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    int flags = 0;
    bool done = ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
    flags = immutable ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
    close(descriptor);
    return done;
}

bool MakeReadOnly(const std::filesystem::path& file, bool readOnly) {
    using enum std::filesystem::perms;
    if (!readOnly && !MarkImmutable(file, false))
        return false;
    std::filesystem::permissions(file, readOnly ? owner_read : owner_read | owner_write);
    return !readOnly || MarkImmutable(file, true);
}

TEST_F(HostilePlayer, AnUnwritableOrDamagedDatabaseIsRefusedAtStart) {
    AddPlayers(3);
    Database(server.DatabaseFile()).Script("UPDATE players SET is_ranked = 1, games = 1");
    ASSERT_EQ(server.Stop(), 0);
    const std::filesystem::path file = server.DatabaseFile();

    if (MakeReadOnly(file, true)) {
        EXPECT_THAT([this] { server.Start(); }, testing::ThrowsMessage<std::runtime_error>(testing::AllOf(
                                                    HasSubstr("status 1:"), HasSubstr("cannot be written"))));
    } else {
        ADD_FAILURE() << "this file system cannot make a file read-only for root";
    }
    MakeReadOnly(file, false);

    Corrupt(file);
    EXPECT_THAT([this] { server.Start(); }, testing::ThrowsMessage<std::runtime_error>(
                                                testing::AllOf(HasSubstr("status 1:"), HasSubstr("damaged"))));
}

} // namespace
} // namespace Tavrin::Server
