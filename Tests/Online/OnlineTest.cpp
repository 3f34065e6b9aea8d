/*
 * Joins the game to a real server process and drives both for a test. The constructor gives the
 * host its network and the server's address, and LaunchOnDevice then adds a folder and starts the
 * game, so it comes before any step on a screen. Waiting goes through Await, which steps frames
 * while the server answers in its own time. The helpers for other players post to the server
 * directly, and those for stored data open its database.
 */
#include "Tests/Online/OnlineTest.h"

#include "Scripts/Core/Services/AccountService.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace Tavrin::Tests {

using Clock = std::chrono::steady_clock;

OnlineTest::OnlineTest(int stallSeconds, std::optional<ServerProcess::WallTime> serverRunsFrom)
    : server({}, ServerProcess::Ipv4Loopback, serverRunsFrom), curl(stallSeconds) {
    // A proxy from the environment must not stand between the game and loopback.
    setenv("no_proxy", "*", 1);
    host.httpInUse = &curl;
    host.device.documentUrl = server.Url() + "/";
}

OnlineTest::~OnlineTest() {
    // The game goes first, so that no transfer of its outlives the test.
    host.Stop();
}

void OnlineTest::LaunchOnDevice(int device) {
    // The host keeps a plain pointer to the storage that is replaced next, so the game must stop
    // before the old one is destroyed.
    host.Stop();
    // The number names the folder: launching 1 again finds the files of the earlier run, while 2
    // starts with none.
    files = std::make_unique<Hosts::FileStorage>(devices.Path() / std::to_string(device));
    host.storageInUse = files.get();
    Launch();
}

void OnlineTest::SignIn(const std::string& email, const std::string& password) {
    ASSERT_TRUE(IsShown("LoginScreen"));
    TypeInto("EmailInput", email);
    TypeInto("PasswordInput", password);
    Tap("EmailButton");
    ASSERT_TRUE(Await([] { return IsShown("HomeScreen") && Core::AccountService::IsSignedIn(); }))
        << TextOf("LoginScreen/Status") << server.Log();
}

void OnlineTest::RunAsNewProcess(const std::function<void()>& run) {
    // The child inherits a copy of any unwritten output, which would otherwise be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Leaves without the destructors, which would stop the parent's server.
        int status = EXIT_FAILURE;
        try {
            run();
            host.Stop();
            // Failures recorded in the child stay in its own memory, so the exit status is what
            // carries them to the parent.
            status = HasFailure() ? EXIT_FAILURE : EXIT_SUCCESS;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "the run ended with: %s\n", error.what());
        }
        std::fflush(nullptr);
        _exit(status);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS) << "the run failed\n" << server.Log();
}

void OnlineTest::WinPracticeMatch() {
    Tap("PlayButton");
    AwaitMatch();
    PaintBoard(Core::Team::Blue);
    ASSERT_TRUE(Await([] { return IsShown("GameOverPanel"); }));
    Tap("HomeButton");
    ASSERT_TRUE(Await([] { return IsShown("HomeScreen"); }));
}

// The condition is checked before the clock, so one that already holds returns true without
// stepping a frame.
bool OnlineTest::Await(const std::function<bool()>& condition, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        const auto frameStart = Clock::now();
        host.Step();
        // Times only the step, not the condition or the sleep, and keeps the maximum over all the
        // waits of a test.
        longestFrameSeconds =
            std::max(longestFrameSeconds, std::chrono::duration<double>(Clock::now() - frameStart).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void OnlineTest::KeepRunning(double seconds) {
    // The condition never holds, so Await uses up the whole time, and its false result is
    // expected.
    Await([] { return false; }, seconds);
}

OnlineTest::Json OnlineTest::SignInElsewhere(const std::string& email, const std::string& password) const {
    return Call("email-auth.php", {{"email", email}, {"password", password}});
}

OnlineTest::Json OnlineTest::Call(const std::string& endpoint, Json body) const {
    const HttpReply reply = server.Post("/api/" + endpoint, body.dump());
    // A refusal is recorded with its body, but the call goes on. A body that is not JSON then
    // makes the parser throw, which ends the test.
    EXPECT_LT(reply.status, 300) << endpoint << " " << reply.body;
    return Json::parse(reply.body);
}

// Read behind the server's back: signing in to read it would open a session each time, and the account keeps only a
// few of those, so a test that waits for the copy would end the device's own.
OnlineTest::Json OnlineTest::CloudProfile(const std::string& email) const {
    SQLite::Database db(server.DatabaseFile(), SQLite::OPEN_READONLY);
    SQLite::Statement query(db, "SELECT profile FROM profiles JOIN email_logins USING (player) WHERE email_key = ?");
    query.bind(1, email);
    return query.executeStep() ? Json::parse(query.getColumn(0).getString()) : Json::object();
}

void OnlineTest::LapseEverySession() {
    // The server is down while its database is edited, and it comes back on the same port because
    // the game still holds the old address.
    server.Stop();
    SQLite::Database(server.DatabaseFile(), SQLite::OPEN_READWRITE).exec("UPDATE sessions SET last_used = 0");
    server.Start(server.Port());
}

OnlineTest::Json OnlineTest::PlayRankedElsewhere(const std::string& session, double score,
                                                 const std::string& deck) const {
    // The queue has to be joined first, since its answer brings the token that the report must
    // name. The report's answer is returned, and from it a test can read the new "elo".
    const Json match = Call("queue.php", {{"session", session}, {"elo", 1000}, {"deck", deck}, {"levels", 1}});
    return Call("report.php", {{"session", session}, {"matchToken", match["matchToken"]}, {"score", score}});
}

} // namespace Tavrin::Tests
