/*
 * Runs the built server as a separate process and checks what only the whole program can show:
 * restarts, signals, process limits, hostile HTTP and races between clients. Requests go through
 * the endpoint helpers or, where the exact bytes or the timing matter, through a raw HttpClient.
 * Several tests also open the server's database file themselves, to plant a state that would take
 * too long to reach or to read what was really stored. Tests that end the process start it again
 * on the same file, so each later check sees what reached the disk.
 */
#include "Tests/Server/ServerTest.h"

#include "Server/Features/Week.h"

#include <fmt/core.h>
#include <sys/resource.h>

#include <csignal>
#include <list>

namespace Tavrin::Server {
namespace {

using testing::Contains;
using testing::Each;
using testing::HasSubstr;
using testing::Not;
using Tests::HttpClient;

// Adds direct looks into the database file to the requests that the base fixture offers. The
// inherited constructors let a derived fixture pass flags and a starting time for the server's
// clock.
class Program : public ProgramTest {
protected:
    using ProgramTest::ProgramTest;

    // Asks for the server's clock and not this process's, since a fixture may run the server on
    // another date, and converts it to the resolution of the stored moments.
    Time Now() const { return std::chrono::time_point_cast<Time::duration>(server.Now()); }

    // SQLite answers a sound database with the single row "ok" and a damaged one with rows that
    // describe the faults, so the first row is enough.
    std::string Integrity() {
        Database db(server.DatabaseFile());
        Rows verdict = db.Query("PRAGMA integrity_check");
        verdict.Next();
        return verdict.Text(0);
    }

    // Finds the player by the hash of the session, because the table holds no plain tokens.
    // Without a number to read it returns 0, which suits a writer in the kill test that has had no
    // save acknowledged.
    int StoredSerial(const Session& session) {
        Database db(server.DatabaseFile());
        return static_cast<int>(db.Number("SELECT profile ->> 'serial' FROM profiles JOIN sessions USING (player) "
                                          "WHERE token_hash = ?",
                                          Crypto::Hash(session))
                                    .value_or(0));
    }

    // The serial tells one save from another when it is read back, and the padding sets how many
    // bytes each save has to write.
    static std::string Profile(int serial, std::size_t size = 2000) {
        return json{{"serial", serial}, {"padding", std::string(size, 'x')}}.dump();
    }
};

// The server on a clock that starts at noon on a Wednesday, for a test whose matches and claims must fall in one day
// and one week. Its clock starts a little behind this process's view of it, so boundaries are tested elsewhere.
class OneWeekProgram : public Program {
protected:
    // Noon leaves twelve hours until midnight UTC, far longer than a test runs.
    OneWeekProgram() : Program({}, std::chrono::sys_days(std::chrono::year(2026) / 12 / 30) + std::chrono::hours(12)) {}
};

TEST_F(OneWeekProgram, APlayersDaySurvivesARestartAndLeavesNoSecretBehind) {
    const Session ann = NewPlayer("ann");
    Found(ann, "Reds", "RED");
    const Reply match = Queue(ann, "Scout");
    const Reply result = Report(ann, match, 1);
    EXPECT_THAT(Save(ann, Profile(1)), IsOk());
    // The session goes into the query string here, so the search below would also find it if the
    // log recorded whole request targets.
    EXPECT_THAT(Post("leaderboard.php?session=" + ann, json::object()), IsOk());

    // The log and the file are read after a clean stop, when the server has finished writing both.
    ASSERT_EQ(server.Stop(), 0);
    const std::string log = server.Log();
    const std::string stored = server.Folder().Read(server.DatabaseFile());
    EXPECT_THAT(log, HasSubstr("POST /api/report.php 200"));
    EXPECT_THAT(log, Not(HasSubstr("ann@")));
    // Argon2 counts memory in KiB, so m=65536 is 64 MiB for each hash. Finding the hash also shows
    // that the account is in the bytes searched below, so that search is not of an empty file.
    EXPECT_NE(stored.find("$argon2id$v=19$m=65536,t=2"), std::string::npos);
    for (const std::string& secret : {ann, std::string(Password), match["matchToken"].get<std::string>()})
        EXPECT_EQ((log + stored).find(secret), std::string::npos) << secret;

    // The old session, the guild and the profile must all come back from the file alone, as the
    // new process shares no memory with the old one.
    server.Start();
    EXPECT_EQ(Board(ann)["myElo"], result["elo"]);
    EXPECT_EQ(Guild(ann, "info")["total"], 1);
    EXPECT_EQ(SignIn("ann@example.com")["profile"], Profile(1));
}

TEST_F(Program, ADatabaseFromANewerServerIsRefusedUntouched) {
    server.Stop();
    // The temporary Database is closed at the end of this statement, so the new version number is
    // in the file before the copy below is taken.
    Database(server.DatabaseFile()).Script("PRAGMA user_version = 99");
    const std::string before = server.Folder().Read(server.DatabaseFile());
    EXPECT_THAT([this] { server.Start(); },
                testing::ThrowsMessage<std::runtime_error>(testing::AllOf(HasSubstr("status 1:"), HasSubstr("newer"))));
    // A plain comparison keeps a failure from printing the whole binary file twice.
    EXPECT_TRUE(server.Folder().Read(server.DatabaseFile()) == before);
}

// With so few descriptors that the clients would get none, the server would take one request and then never accept
// again. It says so and does not start.
TEST(ProgramStart, AHardLimitOfOpenFilesThatLeavesClientsTooFewIsRefused) {
    // The server inherits the lowered limit from the process that starts it. The outcome is
    // returned as text because the exit test matches what its child writes to stderr: "it started"
    // fails the pattern even though the exit code is 0.
    const auto startWithFewFiles = [] {
        rlimit few{.rlim_cur = 256, .rlim_max = 256};
        setrlimit(RLIMIT_NOFILE, &few);
        try {
            Tests::ServerProcess server;
            return std::string("it started");
        } catch (const std::runtime_error& refused) {
            return std::string(refused.what());
        }
    };
    // The limit is lowered for good, so it is lowered in a process of its own.
    EXPECT_EXIT(
        {
            std::cerr << startWithFewFiles();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "status 1:.*limit of open files leaves 0 for clients");
}

TEST_F(Program, EveryEndpointButTheLeaderboardWantsAKnownToken) {
    const std::pair<const char*, const char*> requests[] = {
        {"profile.php", ""},      {"queue.php", ""},        {"report.php", ""},        {"guild.php", "browse"},
        {"guild.php", "info"},    {"guild.php", "create"},  {"guild.php", "join"},     {"guild.php", "leave"},
        {"guild.php", "claim"},   {"social.php", "lookup"}, {"social.php", "friends"}, {"social.php", "add"},
        {"social.php", "remove"}, {"cloud.php", ""},
    };
    // Each request is tried with no session and with an unknown one. The bodies carry nothing else
    // but the action, so the token has to be judged before any other field is missed.
    for (const auto& [endpoint, action] : requests) {
        EXPECT_THAT(Post(endpoint, {{"action", action}}), IsRefused(401)) << endpoint << action;
        EXPECT_THAT(Post(endpoint, {{"action", action}, {"session", "unknown"}}), IsRefused(401)) << endpoint << action;
    }
}

// The real program's clock runs on by itself, so the stored moments are moved back instead.
TEST_F(Program, TimeLimitsCountFromTheStoredMoments) {
    // The statements passed in must take the moment as their first parameter and the token's hash
    // as their second.
    const auto backdate = [this](Sql sql, std::chrono::milliseconds by, const std::string& token = "") {
        Database(server.DatabaseFile()).Execute(sql, Now() - by, Crypto::Hash(token));
    };
    const std::vector<Session> players = AddPlayers(2);
    // The two moments lie on either side of 180 days. The minute to spare keeps the first session
    // valid however slowly the requests follow.
    backdate("UPDATE sessions SET last_used = ? WHERE token_hash = ?", std::chrono::days(180) - 1min, players[0]);
    backdate("UPDATE sessions SET last_used = ? WHERE token_hash = ?", std::chrono::days(180) + 1h, players[1]);
    EXPECT_THAT(Social(players[0], "friends"), IsOk());
    EXPECT_THAT(Social(players[1], "friends"), IsRefused(401));

    const Session ann = NewPlayer("ann");
    // A match 59 minutes old still counts, and one a second over the hour does not. In between, a
    // report straight after the previous one is told to wait from 1 to 10 seconds.
    const Reply young = Queue(ann);
    backdate("UPDATE matches SET issued = ? WHERE token_hash = ?", 1h - 1min, young["matchToken"]);
    EXPECT_THAT(Report(ann, young, 1), IsOk());
    const Reply next = Queue(ann);
    const Reply early = Report(ann, next, 1);
    EXPECT_THAT(early, IsRefused(429));
    EXPECT_THAT(early["retryAfter"].get<int>(), testing::AllOf(testing::Ge(1), testing::Le(10)));
    backdate("UPDATE matches SET issued = ? WHERE token_hash = ?", 1h + 1s, next["matchToken"]);
    EXPECT_THAT(Report(ann, next, 1), IsRefused(410));
}

TEST_F(Program, BadJsonIsRefusedEverywhere) {
    const Session ann = AddPlayers(1)[0];
    // A valid session and action, left open after a comma, so that what is appended is the one
    // thing wrong and the refusal cannot be blamed on the token.
    const std::string start = R"({"session":")" + ann + R"(","action":"info",)";
    // The last body is well-formed JSON and is refused for its depth alone. Both deep bodies stay
    // near 100,000 bytes, below the limit of 131,072, so they get 400 and not 413.
    const std::string bodies[] = {
        "",
        "null",
        "[]",
        "\"text\"",
        "{",
        start + "}",
        R"({"session":7})",
        R"({"session":null})",
        start + R"("tier":"0"})",
        start + R"("tier":0.5})",
        start + R"("name":["x"]})",
        start + R"("levels":1e999})",
        start + "\"name\":\"\xff\xfe\"}",
        start + R"("name":"\ud800"})",
        std::string(100'000, '['),
        start + "\"x\":" + std::string(50'000, '[') + std::string(50'000, ']') + "}",
    };
    // A mistyped field is refused by each endpoint here, whether or not the request is one that
    // would use it.
    for (const char* endpoint : {"auth.php", "email-auth.php", "profile.php", "queue.php", "report.php",
                                 "leaderboard.php", "guild.php", "social.php", "cloud.php"}) {
        for (const std::string& body : bodies)
            EXPECT_THAT(PostRaw(endpoint, body), IsRefused(400)) << endpoint << ' ' << body.substr(0, 120);
    }
    EXPECT_THAT(Post("report.php", {{"session", ann}, {"score", "1"}}), IsRefused(400));
    // Cut down to 32 bits, 2^32 would become 0, which is a real tier.
    EXPECT_THAT(Guild(ann, "claim", {{"tier", (std::int64_t{1} << 32)}}), IsRefused(400));
    // "lookup" is an action of social.php, so a known action at the wrong endpoint is refused too.
    EXPECT_THAT(Guild(ann, "lookup"), IsRefused(400));
    EXPECT_THAT(Post("admin.php", json::object()), IsRefused(404));
}

TEST_F(Program, BadHttpIsRefused) {
    // Ends without the blank line that closes the headers, so each case can add its own.
    const std::string post =
        "POST /api/leaderboard.php HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n";
    // JSON allows spaces after the value, so the body stays valid at any length and its size alone
    // decides the answer. The size must be at least 2, or the subtraction wraps around.
    const auto padded = [](std::size_t size) { return "{}" + std::string(size - 2, ' '); };
    // The limit is 128 KiB: 131,072 bytes pass and 131,073 do not. A chunked body declares no
    // total, so its 0x30000 bytes, 196,608, have to be counted as they arrive.
    const std::pair<std::string, int> cases[] = {
        {HttpClient::PostRequest("/api/leaderboard.php", padded(128 << 10)), 200},
        {HttpClient::PostRequest("/api/leaderboard.php", padded((128 << 10) + 1)), 413},
        {HttpClient::PostRequest("/api/leaderboard.php", padded(4 << 20)), 413},
        {post + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", 200},
        {post + "Transfer-Encoding: chunked\r\n\r\n30000\r\n" + padded(0x30000) + "\r\n0\r\n\r\n", 413},
        {post + "Content-Length: -1\r\n\r\n", 400},
        {post + "Padding: " + std::string(40'000, 'x') + "\r\n\r\n", 431},
        {"\x16\x03\x01 not HTTP at all\r\n\r\n", 400},
        {"GET /api/leaderboard.php HTTP/1.1\r\nHost: localhost\r\n\r\n", 405},
        {"DELETE /index.html HTTP/1.1\r\nHost: localhost\r\n\r\n", 405},
    };
    // Each case has its own connection, since the server may close one after a request it cannot
    // parse.
    for (const auto& [request, status] : cases) {
        HttpClient client(server.Port());
        client.Send(request);
        const Tests::HttpReply reply = client.Receive();
        EXPECT_EQ(reply.status, status) << request.substr(0, 120);
        // Refusals made before any endpoint is reached must still carry the JSON body that clients
        // parse.
        EXPECT_EQ(json::parse(reply.body)["ok"], status == 200);
    }
}

TEST_F(Program, RequestsSentBackToBackAreAnsweredInOrder) {
    const std::string save = json{{"session", AddPlayers(1)[0]}, {"profile", "{}"}}.dump();
    HttpClient client(server.Port());
    // Both requests leave in one send. The first needs a database write and the second can be
    // refused at once, so a server that answered whatever was ready first would send the 404
    // first.
    client.Send(HttpClient::PostRequest("/api/profile.php", save) + HttpClient::PostRequest("/api/none", "{}"));
    EXPECT_EQ(client.Receive().status, 200);
    EXPECT_EQ(client.Receive().status, 404);
}

TEST_F(Program, AThousandStalledConnectionsHoldUpNobodyAndAreTimedOut) {
    // A thousand client sockets come close to a common soft limit of 1,024. Raising it as far as
    // the hard limit needs no special rights.
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max;
    setrlimit(RLIMIT_NOFILE, &files);

    const Session ann = AddPlayers(1)[0];
    const std::string halfABody = "POST /api/queue.php HTTP/1.1\r\nHost: localhost\r\nContent-Type: "
                                  "application/json\r\nContent-Length: 99\r\n\r\n{";
    // Clients stall at three stages: before any byte, within the request line, and one byte into a
    // body declared as 99.
    const std::string beginnings[] = {"", "POST /api/lead", halfABody};
    // From several hosts, each within its share of connections.
    constexpr int Hosts = 8;
    std::list<HttpClient> stalled;
    for (int i = 0; i < 1000; ++i)
        stalled.emplace_back(server.Port(), fmt::format("127.0.0.{}", 2 + i % Hosts)).Send(beginnings[i % 3]);

    EXPECT_THAT(Save(ann, Profile(1)), IsOk());
    EXPECT_TRUE(stalled.front().IsOpenAndSilent()) << "the save had to wait for a time-out";
    // A client that is timed out gets no reply, just the end of its connection.
    for (HttpClient& client : stalled)
        EXPECT_EQ(client.ReceiveUntilClosed(), "");
}

// Each hash takes tens of megabytes, so the server hashes a few at a time and turns away what it cannot queue: here
// all that one address sends beyond its few places in the queue.
TEST_F(Program, PasswordHashesHoldUpNobodyAndTheirQueueIsBounded) {
    // Each sign-in names a new address, so no account's own share or lock decides who is turned
    // away.
    constexpr int SignIns = 140;
    std::list<HttpClient> waiting;
    for (int i = 0; i < SignIns; ++i) {
        const std::string body = json{{"email", fmt::format("p{}@example.com", i)}, {"password", Password}}.dump();
        waiting.emplace_back(server.Port()).Send(HttpClient::PostRequest("/api/email-auth.php", body));
    }
    EXPECT_THAT(Board(""), IsOk());
    // Asked after the leaderboard has answered: a sign-in still without its reply proves that the
    // hashes were not finished first.
    EXPECT_GE(std::count_if(waiting.begin(), waiting.end(), std::mem_fn(&HttpClient::IsOpenAndSilent)), 1)
        << "the leaderboard had to wait for the hashes";

    std::map<int, int> statuses;
    for (HttpClient& client : waiting)
        ++statuses[client.Receive().status];
    // No third status may appear. At most 30 sign-ins succeed, which is also how many accounts one
    // client may open at once, so at least 110 of the 140 get 429.
    EXPECT_THAT(statuses,
                testing::UnorderedElementsAre(testing::Pair(200, testing::AllOf(testing::Ge(4), testing::Le(30))),
                                              testing::Pair(429, testing::Ge(SignIns - 30))));
}

TEST_F(Program, SigtermFinishesWhatHasBegunAndWaitsForNoStalledClient) {
    const std::string body = json{{"email", "ann@example.com"}, {"password", Password}}.dump();
    HttpClient idle(server.Port());
    HttpClient stalled(server.Port());
    HttpClient begun(server.Port());
    stalled.Send("POST /api/lead");
    // Asking for "100-continue" makes the server say when it has read the headers. Its 100 proves
    // that this request had begun before the signal.
    begun.Send("POST /api/email-auth.php HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n"
               "Expect: 100-continue\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n");
    ASSERT_EQ(begun.Receive().status, 100);

    kill(server.Pid(), SIGTERM);
    // The body must go out after the server has started stopping, or the test would show an
    // ordinary sign-in.
    server.WaitForLog("stopping");
    begun.Send(body);
    EXPECT_EQ(idle.ReceiveUntilClosed(), "");
    const Tests::HttpReply reply = begun.Receive();
    EXPECT_EQ(reply.headers.at("connection"), "close");
    // The half-sent request is still open here, so a server that waited for it would not end
    // promptly.
    EXPECT_EQ(server.Wait(), 0) << server.Log();

    server.Start();
    // The session handed out during the stop works after the restart, so the new account had
    // reached the disk.
    EXPECT_THAT(Social(json::parse(reply.body)["session"], "friends"), IsOk());
}

TEST_F(Program, KillingItInMidWriteLosesNothingAcknowledged) {
    constexpr int Writers = 8;
    const std::vector<Session> players = AddPlayers(Writers);
    // Each writer changes its own element, so no lock is needed. The counts carry over from round
    // to round, as the database does.
    std::vector<int> acknowledged(Writers);
    for (const int savesBeforeKill : {1, 20, 150, 400}) {
        std::atomic<int> saves = 0;
        Race(Writers, [&](int i) {
            try {
                while (Save(players[i], Profile(acknowledged[i] + 1, 20'000)).status == 200) {
                    ++acknowledged[i];
                    // The shared counter passes the chosen number in exactly one thread, so one
                    // kill is sent, while the other writers are likely in the middle of a save.
                    if (++saves == savesBeforeKill)
                        kill(server.Pid(), SIGKILL);
                }
                ADD_FAILURE() << "a save was refused";
                // The other writers loop until their connections fail, so the server is killed
                // here as well to let them end.
                kill(server.Pid(), SIGKILL);
            } catch (const HttpClient::Failure&) {
            }
            return Reply{};
        });
        // A death by signal is reported as 128 plus its number, here 137.
        ASSERT_EQ(server.Wait(), 128 + SIGKILL);

        server.Start();
        // The kill may fall between the commit and its reply. A writer with 7 saves acknowledged
        // may find 7 or 8 stored; 6 would be a lost save and 9 one that was never sent.
        for (int i = 0; i < Writers; ++i)
            EXPECT_THAT(StoredSerial(players[i]), testing::AnyOf(acknowledged[i], acknowledged[i] + 1));
        EXPECT_EQ(Integrity(), "ok");
    }
}

TEST_F(Program, AFullDiskFailsWritesKeepsTheDataAndIsRecoveredFrom) {
    // Stands in for a full disk by capping the size of the files that the running server may
    // write. The hard limit stays unlimited, so that the soft one can be raised again later.
    const auto limitFiles = [this](rlim_t bytes) {
        const rlimit limit{.rlim_cur = bytes, .rlim_max = RLIM_INFINITY};
        ASSERT_EQ(prlimit(server.Pid(), RLIMIT_FSIZE, &limit, nullptr), 0);
    };
    const Session ann = AddPlayers(1)[0];
    const Reply match = Queue(ann);
    limitFiles(512 << 10);
    int saved = 0;
    // 512 KiB has room for about ten such profiles. The bound of 100 ends the loop if the cap has
    // no effect, and the check below then fails.
    while (saved < 100 && Save(ann, Profile(saved + 1, 50'000 + saved)).status == 200)
        ++saved;
    ASSERT_THAT(saved, testing::AllOf(testing::Gt(0), testing::Lt(100)));

    // Less than one page of the log, so that no write fits even when the log has been copied and starts again from
    // its beginning, which needs no more room on a full disk either.
    limitFiles(1 << 10);
    // The serial of -1 would give this save away if any of it were stored.
    EXPECT_THAT(Save(ann, Profile(-1)), IsRefused(503));
    EXPECT_THAT(Report(ann, match, 1), IsRefused(503));
    EXPECT_THAT(SignIn("bob@example.com"), IsRefused(503));
    // Reading goes on while writing fails, and the refused report has earned no rank.
    EXPECT_EQ(Board(ann)["myRank"], 0);
    EXPECT_EQ(StoredSerial(ann), saved);

    limitFiles(RLIM_INFINITY);
    // The same match is accepted now, so the failed attempt did not use it up.
    EXPECT_THAT(Report(ann, match, 1), IsOk());
    // Killed and not stopped, so that no orderly shutdown can tidy the file before it is checked.
    server.Kill();
    EXPECT_EQ(Integrity(), "ok");
    EXPECT_EQ(StoredSerial(ann), saved);
}

TEST_F(Program, RacingJoinsNeverMake21Members) {
    // The founder holds one of the 20 places, so 19 of the 40 racers get in and 21 are refused.
    const std::vector<Session> players = AddPlayers(41);
    const std::string guild = Found(players[40], "Reds", "RED");
    const std::vector<Reply> joins = Race(40, [&](int i) { return Join(players[i], guild); });
    EXPECT_THAT(joins, Contains(IsOk()).Times(19));
    EXPECT_THAT(joins, Contains(IsRefused(409)).Times(21));
    EXPECT_EQ(Guild(players[40], "info")["members"].size(), 20u);
}

TEST_F(OneWeekProgram, RacingReportsAndClaimsPayOnce) {
    const Session ann = AddPlayers(1)[0];
    Found(ann, "Reds", "RED");
    const Reply match = Queue(ann);
    // Half the reports claim one score and half the other. Whichever is stored first settles the
    // match, and the rest get that same answer back instead of an error.
    const std::vector<Reply> reports = Race(16, [&](int i) { return Report(ann, match, i % 2); });
    EXPECT_THAT(reports, Each(testing::AllOf(IsOk(), testing::Field(&Reply::body, reports[0].body))));
    EXPECT_EQ(Board(ann).Column("players", "games"), json({1}));

    // Real matches are ten seconds apart, so the rest of the week is written in.
    Database(server.DatabaseFile()).Script("UPDATE guilds SET matches = 10; UPDATE contributions SET matches = 10");
    const std::vector<Reply> claims = Race(16, [&](int) { return Claim(ann, 0); });
    EXPECT_THAT(claims, Contains(IsOk()).Times(1));
    EXPECT_THAT(claims, Contains(IsRefused(409)).Times(15));
}

TEST_F(Program, RacingSignUpsMakeOneAccountAndRacingGuessesGetNoMoreThanFiveTries) {
    // The passwords differ, so the sign-in that comes second finds an account whose password it
    // does not know.
    const std::vector<Reply> signUps =
        Race(2, [&](int i) { return SignIn("ann@example.com", Password + std::to_string(i)); });
    EXPECT_THAT(signUps, testing::UnorderedElementsAre(IsOk(), IsRefused(401)));

    NewPlayer("bob");
    // A racing guess may be turned away with 429 without being checked, so the race alone may use
    // fewer than five tries. The loop below spends what is left, and the total checked must be
    // exactly five.
    std::vector<Reply> guesses = Race(10, [&](int) { return SignIn("bob@example.com", "wrong guess"); });
    EXPECT_THAT(guesses, Each(testing::AnyOf(IsRefused(401), IsRefused(429))));
    for (Reply guess; guess.status != 429;)
        guesses.push_back(guess = SignIn("bob@example.com", "wrong guess"));
    EXPECT_THAT(guesses, Contains(IsRefused(401)).Times(5));
}

} // namespace
} // namespace Tavrin::Server
