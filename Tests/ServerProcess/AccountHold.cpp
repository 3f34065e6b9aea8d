#include "Tests/ServerProcess/AccountHold.h"

#include "Tests/ServerProcess/HttpClient.h"

#include <nlohmann/json.hpp>

#include <chrono>

namespace Tavrin::Tests {
namespace {

// However long a test or a benchmark takes, the hold ends by itself.
constexpr std::chrono::minutes LongestHold{5};
constexpr int MostSignInsEach = 20'000;

std::string SignInRequest(const std::string& email, const std::string& password) {
    return HttpClient::PostRequest("/api/email-auth.php",
                                   nlohmann::json{{"email", email}, {"password", password}}.dump());
}

} // namespace

AccountHold::AccountHold(const Shape& shape)
    : port(shape.port), firstFreshHost(shape.firstHost + shape.shortPasswordHolders), nextFreshHost(firstFreshHost) {
    const std::string tooShort = SignInRequest(shape.email, "x");
    for (int holder = 0; holder < shape.shortPasswordHolders; ++holder)
        threads.push_back(std::async(std::launch::async, [this, host = shape.firstHost + holder, tooShort] {
            Hold([host] { return host; }, tooShort);
        }));
    const std::string wrong = SignInRequest(shape.email, "wrong guess");
    for (int holder = 0; holder < shape.wrongPasswordHolders; ++holder)
        threads.push_back(
            std::async(std::launch::async, [this, wrong] { Hold([this] { return nextFreshHost++; }, wrong); }));
}

AccountHold::~AccountHold() {
    holding = false;
    for (std::future<void>& thread : threads)
        thread.wait();
}

void AccountHold::Hold(const std::function<int()>& nextHost, const std::string& request) {
    const auto deadline = std::chrono::steady_clock::now() + LongestHold;
    for (int i = 0; holding && i < MostSignInsEach && std::chrono::steady_clock::now() < deadline; ++i) {
        try {
            HttpClient client(port, HttpClient::Loopback(nextHost()));
            client.Send(request);
            client.Receive();
        } catch (const HttpClient::Failure&) {
            // A server that hangs up on strangers is what they may meet; they go on.
        }
    }
}

} // namespace Tavrin::Tests
