#pragma once

#include "Server/Features/Api.h"
#include "Tests/ServerProcess/ServerProcess.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <atomic>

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
    Session NewPlayer(const std::string& name) { return SignIn(name + "@example.com")["session"]; }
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

// The API in this process, on a clock that only the test moves, with cheap password hashes.
class RulesTest : public ServerTest {
protected:
    RulesTest() { Restart(); }

    Reply PostRaw(const std::string& endpoint, const std::string& body) override;
    void Restart();
    void Pass(std::chrono::milliseconds span) { now = now.load() + span; }

    // Whole matches, spaced as widely as the server demands.
    void Play(const Session& session, int matches = 1, double score = 1);

    // Sets a player's record behind the server's back, as if the matches had been played.
    void Rate(const std::string& name, int elo);

    Tests::TempFolder folder;
    std::atomic<Time> now = Time(std::chrono::sys_days(std::chrono::year(2026) / 12 / 30)); // a Wednesday
    Api::Settings settings{.database = folder.Path() / "tavrin.db",
                           .clock = [this] { return now.load(); },
                           .passwordCost = {.passes = 1, .bytes = 8192},
                           .matchmakingSeed = 1};
    std::optional<Api> api;
};

// The real program over HTTP. It has to end cleanly, which also brings its sanitizers' findings to light.
class ProgramTest : public ServerTest {
protected:
    explicit ProgramTest(Tests::ServerProcess::Flags flags = {}) : server(std::move(flags)) {}

    Reply PostRaw(const std::string& endpoint, const std::string& body) override;
    void TearDown() override;

    // Signed-in players put straight into the database, sparing a password hash for each.
    std::vector<Session> AddPlayers(int count);

    Tests::ServerProcess server;
};

} // namespace Tavrin::Server
