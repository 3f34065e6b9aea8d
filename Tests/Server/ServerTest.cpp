/*
 * Turns a player's actions into JSON posts and delivers them either to an API object inside the
 * test or to a real server program over HTTP. The helpers at the top build the request bodies, and
 * the PostRaw methods carry a body to the server and parse the answer. What requests cannot
 * arrange, such as a given rating, is written straight into the database that the server uses.
 * Times for such rows come from the server's own clock, so both sides agree on them.
 */
#include "Tests/Server/ServerTest.h"

#include "Server/Features/Accounts.h"
#include "Server/Features/Sessions.h"

#include <future>
#include <latch>

namespace Tavrin::Server {
namespace {

// The status and the body must tell the same story: 200 needs ok to be true and no error text, any
// other status needs ok to be false and a non-empty error. A missing ok defaults to the wrong
// value, so an empty body never matches.
MATCHER_P(HasOutcome, status, "") {
    const bool ok = status == 200;
    return arg.status == status && arg.body.value("ok", !ok) == ok && arg.body.value("error", "").empty() == ok;
}

} // namespace

// Starts as an array so that an empty list compares equal to [] and not to null. A missing list or
// member throws.
json Reply::Column(const char* list, const char* member) const {
    json column = json::array();
    for (const json& record : body.at(list))
        column.push_back(record.at(member));
    return column;
}

std::ostream& operator<<(std::ostream& out, const Reply& reply) {
    return out << reply.status << ' ' << reply.body;
}

testing::Matcher<Reply> IsRefused(int status) {
    return HasOutcome(status);
}

testing::Matcher<Reply> IsOk() {
    return HasOutcome(200);
}

Reply ServerTest::SignIn(const std::string& email, const std::string& password) {
    return Post("email-auth.php", {{"email", email}, {"password", password}});
}

Reply ServerTest::Save(const Session& session, const std::string& profile) {
    return Post("profile.php", {{"session", session}, {"profile", profile}});
}

Reply ServerTest::Queue(const Session& session, const std::string& deck, int levels) {
    // The server must not believe this rating.
    return Post("queue.php", {{"session", session}, {"elo", 2900}, {"deck", deck}, {"levels", levels}});
}

Reply ServerTest::Report(const Session& session, const Reply& match, double score) {
    return Post("report.php", {{"session", session},
                               {"matchToken", match["matchToken"]},
                               {"score", score},
                               {"mapIndex", 3},
                               {"gridW", 25},
                               {"gridH", 40},
                               {"build", "test"}});
}

Reply ServerTest::Board(const Session& session) {
    return Post("leaderboard.php", {{"session", session}});
}

Reply ServerTest::Guild(const Session& session, const std::string& action, const json& arguments) {
    return Community("guild.php", session, action, arguments);
}

Reply ServerTest::Social(const Session& session, const std::string& action, const json& arguments) {
    return Community("social.php", session, action, arguments);
}

Reply ServerTest::Community(const std::string& endpoint, const Session& session, const std::string& action,
                            const json& arguments) {
    // Every field is sent with a neutral value unless the caller's arguments replace it, so a test
    // names only what matters to it.
    json body{{"session", session}, {"action", action}, {"name", ""}, {"tag", ""},
              {"guildId", ""},      {"query", ""},      {"sub", ""},  {"tier", 0}};
    body.update(arguments);
    return Post(endpoint, body);
}

std::string ServerTest::Found(const Session& session, const std::string& name, const std::string& tag) {
    return Guild(session, "create", {{"name", name}, {"tag", tag}})["id"];
}

// Each thread waits at the latch until the last has arrived, so the requests start as nearly
// together as possible. The async policy is required: a deferred task would run only inside get()
// and wait there for the others forever. Replies come back in index order, not in the order of
// finishing.
std::vector<Reply> ServerTest::Race(int count, const std::function<Reply(int)>& request) {
    std::latch ready(count);
    std::vector<std::future<Reply>> racers;
    racers.reserve(count);
    for (int i = 0; i < count; ++i) {
        racers.push_back(std::async(std::launch::async, [&, i] {
            ready.arrive_and_wait();
            return request(i);
        }));
    }
    std::vector<Reply> replies;
    replies.reserve(racers.size());
    for (std::future<Reply>& racer : racers)
        replies.push_back(racer.get());
    return replies;
}

std::string DoorName(const testing::TestParamInfo<Door>& door) {
    return door.param == Door::InProcess ? "InProcess" : "Http";
}

// Either api or program is filled, never both, and the other methods choose their way by that.
// Crypto is set up for both doors, since the HTTP door also opens sessions and hashes tokens in
// the test's own process.
RulesTest::RulesTest(Door door) : door(door) {
    Crypto::Initialize();
    if (door == Door::InProcess)
        api.emplace(settings);
    else
        program.emplace(Tests::ServerProcess::Flags{{"--database", settings.database.string()}},
                        Tests::ServerProcess::Ipv4Loopback, now.load());
}

void RulesTest::TearDown() {
    if (program && program->IsRunning()) {
        EXPECT_EQ(program->Stop(), 0) << program->Log();
    }
}

Reply RulesTest::PostRaw(const std::string& endpoint, const std::string& body) {
    if (program) {
        const Tests::HttpReply reply = program->Post("/api/" + endpoint, body);
        return {reply.status, json::parse(reply.body)};
    }
    const Answer answer = api->Handle("/api/" + endpoint, body);
    return {static_cast<int>(answer.status), json::parse(answer.Text())};
}

ServerTest::Session RulesTest::NewPlayer(const std::string& name) {
    // Each from an address of its own, as new accounts from one are limited.
    if (door == Door::InProcess) {
        const std::string body = json{{"email", name + "@example.com"}, {"password", Password}}.dump();
        // The map's size serves as a counter: the first player comes from 2001:db8:0::1, the next
        // new name from 2001:db8:1::1.
        const std::string client = "2001:db8:" + std::to_string(madePlayers.size()) + "::1";
        madePlayers.try_emplace(name);
        return json::parse(api->Handle("/api/email-auth.php", body, client).Text()).at("session");
    }

    if (const auto made = madePlayers.find(name); made != madePlayers.end())
        return made->second;
    // Over HTTP the account is written directly, without a sign-up request, and the session is
    // kept so that asking for the same name again returns it. The commit has to come before the
    // session is used, or the program would not find it.
    Database db(settings.database);
    Transaction transaction(db, Transaction::Mode::Write);
    Session session = Sessions::Open(db, Accounts::Create(db, name), Now(), Now());
    transaction.Commit();
    return madePlayers[name] = session;
}

void RulesTest::Restart() {
    if (program) {
        ASSERT_EQ(program->Stop(), 0) << program->Log();
        program->Start();
    } else {
        api.emplace(settings);
    }
}

void RulesTest::Pass(std::chrono::milliseconds span) {
    ASSERT_EQ(door, Door::InProcess) << "the real program's clock runs on by itself";
    // Nothing sleeps: two hours pass at once for whatever reads this clock.
    now = now.load() + span;
}

Time RulesTest::Now() const {
    return program ? std::chrono::time_point_cast<Time::duration>(program->Now()) : now.load();
}

// Results must lie ten seconds apart. In process the clock is moved on; the real program's clock
// cannot be, so the time of the player's last result is cleared instead, found through the token's
// hash because sessions are stored that way. If a match is already open, Queue returns it and the
// first round finishes that one.
Reply RulesTest::Play(const Session& session, int matches, double score) {
    Reply last;
    for (int i = 0; i < matches; ++i) {
        if (door == Door::InProcess) {
            Pass(10s);
        } else {
            Database(settings.database)
                .Execute("UPDATE players SET last_ranked = 0 WHERE id = (SELECT player FROM sessions WHERE "
                         "token_hash = ?)",
                         Crypto::Hash(session));
        }
        last = Report(session, Queue(session), score);
        EXPECT_THAT(last, IsOk());
    }
    return last;
}

void RulesTest::Rate(const std::string& name, int elo) {
    // The server mirrors ratings in memory, so it has to read them again.
    if (program) {
        ASSERT_EQ(program->Stop(), 0) << program->Log();
    } else {
        api.reset();
    }
    // Setting games and is_ranked makes the player count as having played. An unknown name changes
    // no row and raises no error, so create the player first.
    Database(settings.database)
        .Execute("UPDATE players SET elo = ?, games = 1, is_ranked = 1 WHERE name = ?", elo, name);
    if (program)
        program->Start();
    else
        api.emplace(settings);
}

Reply ProgramTest::PostRaw(const std::string& endpoint, const std::string& body) {
    const Tests::HttpReply reply = server.Post("/api/" + endpoint, body);
    return {reply.status, json::parse(reply.body)};
}

Reply ProgramTest::PostFrom(int host, const std::string& endpoint, const json& body) {
    const Tests::HttpReply reply =
        Tests::HttpClient(server.Port(), Tests::HttpClient::Loopback(host)).Post("/api/" + endpoint, body.dump());
    return {reply.status, json::parse(reply.body)};
}

Reply ProgramTest::SignInFrom(int host, const std::string& email, const std::string& password) {
    return PostFrom(host, "email-auth.php", {{"email", email}, {"password", password}});
}

std::pair<Reply, std::chrono::milliseconds> ProgramTest::TimedSignInFrom(int host, const std::string& email) {
    const auto sent = std::chrono::steady_clock::now();
    Reply reply = SignInFrom(host, email);
    return {std::move(reply),
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent)};
}

// Call this before the flood starts, as it measures sign-ins on an idle server. The limit grows
// with the machine: a slowest sign-in of 400 ms allows 3.2 s, while 150 ms would give 1.2 s and is
// raised to 2 s.
std::chrono::milliseconds ProgramTest::FairWaitBesideAFlood(int host, const std::string& email) {
    constexpr std::chrono::milliseconds LeastFairWait = 2s;
    constexpr int LoneSignInsOfAFairWait = 8;
    std::chrono::milliseconds slowest{0};
    for (int i = 0; i < 2; ++i) {
        const auto [reply, took] = TimedSignInFrom(host, email);
        EXPECT_THAT(reply, IsOk()) << "a sign-in alone";
        slowest = std::max(slowest, took);
    }
    return std::max(LeastFairWait, LoneSignInsOfAFairWait * slowest);
}

void ProgramTest::TearDown() {
    if (server.IsRunning()) {
        EXPECT_EQ(server.Stop(), 0) << server.Log();
    }
}

std::vector<ServerTest::Session> ProgramTest::AddPlayers(int count) {
    Crypto::Initialize();
    Database db(server.DatabaseFile());
    Transaction transaction(db, Transaction::Mode::Write);
    std::vector<Session> sessions;
    sessions.reserve(count);
    const Time now = std::chrono::time_point_cast<Time::duration>(server.Now());
    for (int i = 0; i < count; ++i)
        sessions.push_back(Sessions::Open(db, Accounts::Create(db, "extra" + std::to_string(i)), now, now));
    transaction.Commit();
    return sessions;
}

// The list owns the connection, which stays open as long as its element does, and a list keeps
// earlier references valid as more are added. Waiting for the reply proves that the server has
// really taken the connection up.
Tests::HttpClient& HoldOpen(std::list<Tests::HttpClient>& held, int port, const std::string& source) {
    Tests::HttpClient& client = held.emplace_back(port, source, ClientPatience);
    client.Send(Tests::HttpClient::PostRequest("/api/leaderboard.php", "{}"));
    EXPECT_EQ(client.Receive().status, 200) << source;
    return client;
}

} // namespace Tavrin::Server
