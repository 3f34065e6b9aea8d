#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Tavrin::Server {

// A few threads for work too slow for the network thread. The backlog is bounded, so a flood is turned away and does
// not pile up. Destruction finishes the backlog first.
class WorkerPool {
public:
    WorkerPool(std::size_t threadCount, std::size_t maxBacklog);
    ~WorkerPool();

    // False when the backlog is full. The job must not throw.
    [[nodiscard]] bool TryPost(std::function<void()> job);

private:
    void Work();

    std::size_t maxBacklog;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::function<void()>> backlog;
    bool stopping = false;
    std::vector<std::jthread> threads;
};

} // namespace Tavrin::Server
