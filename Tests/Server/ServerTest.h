#pragma once

#include "Server/Features/Api.h"
#include "Tests/ServerProcess/ServerProcess.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <list>

namespace Tavrin::Server {

using json = nlohmann::json;
using namespace std::chrono_literals;

struct Reply {
    int status = 0;
    json body;

    const json& operator[](const char* name) const { return body.at(name); }

    // One member of each record in a list.
    json Column(const char* list, const char* member) const;
};

std::ostream& operator<<(std::ostream& out, const Reply& reply);

// A refusal has the status, `ok` false and a text for the player.
testing::Matcher<Reply> IsRefused(int status);
testing::Matcher<Reply> IsOk();

// The game's requests, whichever way they reach the server.
class ServerTest : public testing::Test {
protected:
    using Session = std::string;

    static constexpr const char* Password = "correct horse";

    virtual Reply PostRaw(const std::string& endpoint, const std::string& body) = 0;
    Reply Post(const std::string& endpoint, const json& body) { return PostRaw(endpoint, body.dump()); }

    Reply SignIn(const std::string& email, const std::string& password = Password);

    // Calling it again with the same name signs the same player in again.
    virtual Session NewPlayer(const std::string& name) { return SignIn(name + "@example.com")["session"]; }
    Reply Save(const Session& session, const std::string& profile);
    Reply Queue(const Session& session, const std::string& deck = "", int levels = 1);
    Reply Report(const Session& session, const Reply& match, double score);
    Reply Board(const Session& session);
    Reply Guild(const Session& session, const std::string& action, const json& arguments = json::object());
    Reply Social(const Session& session, const std::string& action, const json& arguments = json::object());

    // Returns the guild's id.
    std::string Found(const Session& session, const std::string& name, const std::string& tag);
    Reply Join(const Session& session, const std::string& id) { return Guild(session, "join", {{"guildId", id}}); }
    Reply Claim(const Session& session, int tier) { return Guild(session, "claim", {{"tier", tier}}); }

    // Runs `request(0)` to `request(count - 1)` at the same moment, each on a thread of its own.
    static std::vector<Reply> Race(int count, const std::function<Reply(int)>& request);

private:
    Reply Community(const std::string& endpoint, const Session& session, const std::string& action,
                    const json& arguments);
};

// The two ways in which a rules test can reach the server.
enum class Door {
    InProcess, // the API in this process, on a clock that only the test moves, with cheap password hashes
    Http,      // the real program, on a wall clock that starts where the test's does and runs on by itself
};

std::string DoorName(const testing::TestParamInfo<Door>& door);

class RulesTest : public ServerTest {
protected:
    explicit RulesTest(Door door = Door::InProcess);
    void TearDown() override;

    Reply PostRaw(const std::string& endpoint, const std::string& body) override;

    // Over HTTP the player is put straight into the database, sparing a password hash for each.
    Session NewPlayer(const std::string& name) override;

    // Stops the server and starts it again on the same data.
    void Restart();

    // Only in this process, whose clock the test owns.
    void Pass(std::chrono::milliseconds span);
    // The moment that the server sees, through either door.
    Time Now() const;

    // Whole matches, spaced as widely as the server demands: in this process the clock moves on, and over HTTP the
    // player's last result is moved back. Returns the last report's answer.
    Reply Play(const Session& session, int matches = 1, double score = 1);

    // Sets a player's record behind the server's back, as if the matches had been played.
    void Rate(const std::string& name, int elo);

    const Door door;
    Tests::TempFolder folder;
    // A Wednesday, so that a test through either door has days to play in one week.
    std::atomic<Time> now = Time(std::chrono::sys_days(std::chrono::year(2026) / 12 / 30));
    Api::Settings settings{.database = folder.Path() / "tavrin.db",
                           .clock = [this] { return now.load(); },
                           .steady = [this] { return now.load(); },
                           .passwordCost = {.passes = 1, .bytes = 8192},
                           .matchmakingSeed = 1};
    std::optional<Api> api;
    std::optional<Tests::ServerProcess> program;

private:
    std::map<std::string, Session> madePlayers;
};

// A rules test that runs through both doors, since the real program is what players meet, and only this process can
// step its clock.
class EitherDoor : public RulesTest, public testing::WithParamInterface<Door> {
protected:
    EitherDoor() : RulesTest(GetParam()) {}
};

// For INSTANTIATE_TEST_SUITE_P(, Suite, testing::ValuesIn(BothDoors), DoorName).
inline constexpr std::array BothDoors{Door::InProcess, Door::Http};

// How long a client of the real program waits: long enough for a loaded machine, short of the server's own 15 seconds
// for a request's head or body.
inline constexpr std::chrono::seconds ClientPatience{10};

// A connection from `source` that stays open in `held`, once its first request has been answered.
Tests::HttpClient& HoldOpen(std::list<Tests::HttpClient>& held, int port, const std::string& source);

// The real program over HTTP. It has to end cleanly, which also brings its sanitizers' findings to light.
class ProgramTest : public ServerTest {
protected:
    explicit ProgramTest(Tests::ServerProcess::Flags flags = {},
                         std::optional<Tests::ServerProcess::WallTime> runFrom = std::nullopt)
        : server(std::move(flags), Tests::ServerProcess::Ipv4Loopback, runFrom) {}

    Reply PostRaw(const std::string& endpoint, const std::string& body) override;
    void TearDown() override;

    // Signed-in players put straight into the database, sparing a password hash for each.
    std::vector<Session> AddPlayers(int count);

    // One request on a connection of its own from 127.0.0.`host`.
    Reply PostFrom(int host, const std::string& endpoint, const json& body);
    Reply SignInFrom(int host, const std::string& email, const std::string& password = Password);
    // Signs in and tells how long it took.
    std::pair<Reply, std::chrono::milliseconds> TimedSignInFrom(int host, const std::string& email);

    // How long an honest sign-in to an account that exists may take beside a flood: a few times as long as two alone
    // take in this very run, so that a busy machine's slower hashes count on both sides, and never under two seconds.
    // One queued behind the flood's backlog waits for dozens of hashes.
    std::chrono::milliseconds FairWaitBesideAFlood(int host, const std::string& email);

    Tests::ServerProcess server;
};

} // namespace Tavrin::Server
