#include "Benchmarks/Server/Load.h"

#include "Tests/ServerProcess/HttpClient.h"

#include <fmt/core.h>
#include <poll.h>

#include <array>
#include <atomic>
#include <deque>
#include <future>

namespace Tavrin::Server::Bench {
namespace {

using Timer = std::chrono::steady_clock;

// Enough to keep the server busy. With a thread for each connection, the server would spend its time waking them.
constexpr int DriverCount = 2;
constexpr std::size_t ConnectionsPerDriver = Connections / DriverCount;

// Clients come from 127.0.0.2 on, and later loads from further up the loopback range.
constexpr int FirstHost = 2;
constexpr int LoadsBeforeReuse = 100'000;

// What the drivers share. Each takes the next body that nobody has sent.
struct Work {
    const std::string& path;
    const std::vector<std::string>& bodies;
    int expectedStatus;
    Load load;
    std::atomic<std::size_t> next = 0;
};

// Keeps one request under way on each of its connections until the work runs out.
class Driver {
public:
    // Players come from many addresses, and the server shares some of its work out by address.
    Driver(int port, Work& work, int firstHost) : work(work) {
        for (pollfd& watch : watches)
            watch = {
                .fd = clients
                          .emplace_back(port, Tests::HttpClient::Loopback(firstHost + static_cast<int>(clients.size())))
                          .Descriptor(),
                .events = POLLIN};
    }

    void Run() {
        for (std::size_t connection = 0; connection < ConnectionsPerDriver; ++connection)
            SendNext(connection);
        while (underWay > 0) {
            poll(watches.data(), watches.size(), -1);
            for (std::size_t connection = 0; connection < ConnectionsPerDriver; ++connection) {
                if (watches[connection].revents != 0) {
                    Receive(connection);
                    SendNext(connection);
                }
            }
        }
    }

private:
    struct Pending {
        std::size_t index;
        Timer::time_point sent;
    };

    void SendNext(std::size_t connection) {
        const std::size_t index = work.next++;
        if (index >= work.bodies.size()) {
            watches[connection].fd = -1;
            return;
        }
        pending[connection] = {.index = index, .sent = Timer::now()};
        clients[connection].Send(Tests::HttpClient::PostRequest(work.path, work.bodies[index]));
        ++underWay;
    }

    void Receive(std::size_t connection) {
        Tests::HttpReply reply = clients[connection].Receive();
        if (reply.status != work.expectedStatus)
            throw std::runtime_error(fmt::format("{} answered {} {}", work.path, reply.status, reply.body));

        const auto [index, sent] = pending[connection];
        work.load.milliseconds[index] = std::chrono::duration<double, std::milli>(Timer::now() - sent).count();
        work.load.answers[index] = std::move(reply.body);
        --underWay;
    }

    Work& work;
    std::deque<Tests::HttpClient> clients;
    std::array<pollfd, ConnectionsPerDriver> watches{};
    std::array<Pending, ConnectionsPerDriver> pending{};
    int underWay = 0;
};

} // namespace

Load RunLoad(int port, const std::string& path, const std::vector<std::string>& bodies, int expectedStatus) {
    Work work{.path = path, .bodies = bodies, .expectedStatus = expectedStatus};
    work.load.milliseconds.resize(bodies.size());
    work.load.answers.resize(bodies.size());

    // Each load comes from addresses of its own, as the server limits what one address may do in an hour.
    static std::atomic<int> loadsRun = 0;
    const int firstHost = FirstHost + (loadsRun++ % LoadsBeforeReuse) * Connections;
    std::deque<Driver> drivers;
    for (int i = 0; i < DriverCount; ++i)
        drivers.emplace_back(port, work, firstHost + i * static_cast<int>(ConnectionsPerDriver));

    const Timer::time_point start = Timer::now();
    std::deque<std::future<void>> running;
    for (Driver& driver : drivers)
        running.push_back(std::async(std::launch::async, &Driver::Run, &driver));
    for (std::future<void>& driver : running)
        driver.get();

    const std::chrono::duration<double> took = Timer::now() - start;
    work.load.perSecond = static_cast<double>(bodies.size()) / took.count();
    return std::move(work.load);
}

} // namespace Tavrin::Server::Bench
