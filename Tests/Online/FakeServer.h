#pragma once

#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Tavrin::Tests {

// A server on loopback that is no use to the game: it takes each connection and then says nothing at all, or answers
// every request with the same bytes and hangs up.
class FakeServer {
public:
    // Silent.
    FakeServer() : FakeServer(std::nullopt) {}
    explicit FakeServer(std::optional<std::string> reply);
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;
    ~FakeServer();

    // Such as "http://127.0.0.1:40123/".
    std::string Url() const;
    // The connections taken so far.
    int Requests() const { return requests; }
    // How many of the connections that a silent server holds the client has closed.
    int HungUp();

private:
    void Serve();
    void Answer(int connection) const;

    int listener;
    int port = 0;
    const std::optional<std::string> reply;
    // The connections that a silent server holds open.
    std::vector<int> held;
    std::mutex holding;
    std::atomic<int> requests = 0;
    std::atomic<bool> stopping = false;
    std::thread answering;
};

} // namespace Tavrin::Tests
