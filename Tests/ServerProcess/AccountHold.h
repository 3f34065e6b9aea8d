#pragma once

#include <atomic>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace Tavrin::Tests {

// Strangers keeping one account's places for sign-ins by password full: some with a password too short to be checked,
// each from an address of its own, and the rest with wrong passwords, each from a fresh address every time. It holds
// from its construction to its destruction, which waits for the sign-ins under way, and ends by itself in any case.
class AccountHold {
public:
    struct Shape {
        int port = 0;
        int firstHost = 0; // the loopback addresses from HttpClient::Loopback(firstHost) on
        int shortPasswordHolders = 2;
        int wrongPasswordHolders = 6;
        std::string email;
    };

    explicit AccountHold(const Shape& shape);
    AccountHold(const AccountHold&) = delete;
    AccountHold& operator=(const AccountHold&) = delete;
    ~AccountHold();

    // The fresh addresses that have sent a wrong password, so far.
    int FreshHosts() const { return nextFreshHost - firstFreshHost; }

private:
    // Signs in with `request` over and over, each time from the address that `nextHost` gives.
    void Hold(const std::function<int()>& nextHost, const std::string& request);

    int port;
    int firstFreshHost;
    std::atomic<bool> holding = true;
    std::atomic<int> nextFreshHost;
    std::vector<std::future<void>> threads;
};

} // namespace Tavrin::Tests
