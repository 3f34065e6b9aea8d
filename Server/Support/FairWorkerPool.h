#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Tavrin::Server {

// Worker threads for slow work that many senders compete for, such as password hashes. Each sender, named by a key,
// has a queue of its own; the threads take one job from each waiting sender in turn, and a sender may have only a few
// jobs waiting or running at once. So a flood from one sender, or a few, delays the others by a job or two each, and
// no more. Destruction finishes the backlog first.
class FairWorkerPool {
public:
    FairWorkerPool(std::size_t threadCount, std::size_t maxBacklog, std::size_t maxPerSender);
    ~FairWorkerPool();

    // False when the backlog is full or the sender already has its share. The job must not throw.
    [[nodiscard]] bool TryPost(const std::string& sender, std::function<void()> job);

private:
    struct Sender {
        std::deque<std::function<void()>> waiting;
        std::size_t running = 0;
    };

    void Work();

    std::size_t maxBacklog;
    std::size_t maxPerSender;
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Sender, std::less<>> senders; // those with jobs waiting or running
    std::deque<std::string> turns;                      // the senders with jobs waiting, next first
    std::size_t waitingJobs = 0;
    bool stopping = false;
    std::vector<std::jthread> threads;
};

} // namespace Tavrin::Server
