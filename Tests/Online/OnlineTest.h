#pragma once

#include "Hosts/Desktop/CurlHttp.h"
#include "Hosts/Desktop/FileStorage.h"
#include "Tests/Game/GameTest.h"
#include "Tests/ServerProcess/ServerProcess.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Tavrin::Tests {

// The whole game with its real network and files, against the real server program on loopback. Time in the game is
// stepped as usual, while the server answers in real time, so waits are bounded by the clock on the wall.
class OnlineTest : public GameTest {
protected:
    using Json = nlohmann::json;

    // `stallSeconds` is how long the game waits for a byte before it gives a request up. With `serverRunsFrom` the
    // server's wall clock starts there and runs on, for a test whose matches must fall in one week.
    explicit OnlineTest(int stallSeconds = PatientStallSeconds,
                        std::optional<ServerProcess::WallTime> serverRunsFrom = std::nullopt);
    ~OnlineTest() override;

    // Starts the game on a data folder of its own: a second device.
    void LaunchOnDevice(int device);
    // Types the address and the password into the login screen and waits for the home screen.
    void SignIn(const std::string& email, const std::string& password = "secret-pass");

    // Runs `run` as a start of the game in a process of its own, which begins with nothing left in memory by an earlier
    // run, as a restart of the app does. Call it before anything in this process has started the game; a failure
    // inside fails the test.
    void RunAsNewProcess(const std::function<void()>& run);
    // From the home screen through a won practice match and back.
    void WinPracticeMatch();

    // Steps frames until the condition holds or `seconds` of real time have gone.
    bool Await(const std::function<bool()>& condition, double seconds = 20);
    // Steps frames for a while of real time, to show that nothing arrives.
    void KeepRunning(double seconds);

    // Another player, who uses the backend directly. Returns the answer, with "session" and "name".
    Json SignInElsewhere(const std::string& email, const std::string& password = "secret-pass") const;
    Json Call(const std::string& endpoint, Json body) const;
    // The account's copy as the backend keeps it; an empty object when it has none.
    Json CloudProfile(const std::string& email) const;
    // Every sign-in token lapses, as if it had gone unused for months.
    void LapseEverySession();
    // A ranked match of a player with the given session, settled at once with the score.
    Json PlayRankedElsewhere(const std::string& session, double score, const std::string& deck = "Scout,Tank") const;

    // Longer than any answer of the real server takes on a busy machine under the sanitizers.
    static constexpr int PatientStallSeconds = 10;
    // For a test of what the game says when a server never answers: long enough for the real one's quick answers.
    static constexpr int ImpatientStallSeconds = 2;

    ServerProcess server;
    // The longest that a frame has taken in real time, while waiting.
    double longestFrameSeconds = 0;

private:
    Hosts::CurlHttp curl;
    TempFolder devices;
    std::unique_ptr<Hosts::FileStorage> files;
};

} // namespace Tavrin::Tests
