#include "Tests/Online/OnlineTest.h"

#include "Scripts/Core/Services/AccountService.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace Tavrin::Tests {

using Clock = std::chrono::steady_clock;

OnlineTest::OnlineTest() {
    // A proxy from the environment must not stand between the game and loopback.
    setenv("no_proxy", "*", 1);
    server.Start();
    host.httpInUse = &curl;
    host.device.documentUrl = server.Url() + "/";
}

OnlineTest::~OnlineTest() {
    // The game goes first, so that no transfer of its outlives the test.
    host.Stop();
}

void OnlineTest::LaunchOnDevice(int device) {
    host.Stop();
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

bool OnlineTest::Await(const std::function<bool()>& condition, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (Clock::now() > deadline)
            return false;
        const auto frameStart = Clock::now();
        host.Step();
        longestFrameSeconds =
            std::max(longestFrameSeconds, std::chrono::duration<double>(Clock::now() - frameStart).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

void OnlineTest::KeepRunning(double seconds) {
    Await([] { return false; }, seconds);
}

OnlineTest::Json OnlineTest::SignInElsewhere(const std::string& email, const std::string& password) const {
    return Call("email-auth.php", {{"email", email}, {"password", password}});
}

OnlineTest::Json OnlineTest::Call(const std::string& endpoint, Json body) const {
    const HttpReply reply = server.Post("/api/" + endpoint, body.dump());
    EXPECT_LT(reply.status, 300) << endpoint << " " << reply.body;
    return Json::parse(reply.body);
}

OnlineTest::Json OnlineTest::PlayRankedElsewhere(const std::string& session, double score,
                                                 const std::string& deck) const {
    const Json match = Call("queue.php", {{"session", session}, {"elo", 1000}, {"deck", deck}, {"levels", 1}});
    return Call("report.php", {{"session", session}, {"matchToken", match["matchToken"]}, {"score", score}});
}

} // namespace Tavrin::Tests
