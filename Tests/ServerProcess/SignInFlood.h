#pragma once

#include <atomic>
#include <future>
#include <string>
#include <vector>

namespace Tavrin::Tests {

// Hostile players signing in to one account with its right password, each from an address of its own and keeping as
// many sign-ins waiting as it may, resting a second after each refusal as a client that reads 429 does. It floods from
// its construction to its destruction, which waits for the sign-ins under way.
class SignInFlood {
public:
    struct Shape {
        int port = 0;
        int firstHost = 0; // the loopback addresses from HttpClient::Loopback(firstHost) on
        int hosts = 34;
        int waitingPerHost = 4;
        std::string email;
        std::string password;
    };

    explicit SignInFlood(const Shape& shape);
    SignInFlood(const SignInFlood&) = delete;
    SignInFlood& operator=(const SignInFlood&) = delete;
    ~SignInFlood();

    // The flood's sign-ins that got in, so far.
    int SignedIn() const { return signedIn; }

private:
    void Flood(const std::string& host, const std::string& request);

    int port;
    std::atomic<bool> flooding = true;
    std::atomic<int> signedIn = 0;
    std::vector<std::future<void>> threads;
};

} // namespace Tavrin::Tests
