#include "Tests/ServerProcess/SignInFlood.h"

#include "Tests/ServerProcess/HttpClient.h"

#include <nlohmann/json.hpp>

#include <thread>

namespace Tavrin::Tests {
namespace {

constexpr std::chrono::seconds RestAfterRefusal{1};

// However long a test or a benchmark takes, the flood ends by itself.
constexpr std::chrono::minutes LongestFlood{5};

constexpr int Ok = 200;

} // namespace

SignInFlood::SignInFlood(const Shape& shape) : port(shape.port) {
    const std::string body = nlohmann::json{{"email", shape.email}, {"password", shape.password}}.dump();
    const std::string request = HttpClient::PostRequest("/api/email-auth.php", body);
    for (int host = 0; host < shape.hosts; ++host) {
        for (int thread = 0; thread < shape.waitingPerHost; ++thread)
            threads.push_back(std::async(std::launch::async, &SignInFlood::Flood, this,
                                         HttpClient::Loopback(shape.firstHost + host), request));
    }
}

SignInFlood::~SignInFlood() {
    flooding = false;
    for (std::future<void>& thread : threads)
        thread.wait();
}

void SignInFlood::Flood(const std::string& host, const std::string& request) {
    const auto deadline = std::chrono::steady_clock::now() + LongestFlood;
    while (flooding && std::chrono::steady_clock::now() < deadline) {
        try {
            HttpClient client(port, host);
            client.Send(request);
            if (client.Receive().status == Ok) {
                ++signedIn;
                continue;
            }
        } catch (const HttpClient::Failure&) {
            // A server that hangs up on a flood is what a flood may meet; it rests like any other refusal.
        }
        std::this_thread::sleep_for(RestAfterRefusal);
    }
}

} // namespace Tavrin::Tests
