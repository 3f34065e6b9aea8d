#include "Server/Support/WorkerPool.h"

namespace Tavrin::Server {

WorkerPool::WorkerPool(std::size_t threadCount, std::size_t maxBacklog) : maxBacklog(maxBacklog) {
    for (std::size_t i = 0; i < threadCount; ++i)
        threads.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
    const std::scoped_lock lock(mutex);
    stopping = true;
    changed.notify_all();
}

bool WorkerPool::TryPost(std::function<void()> job) {
    const std::scoped_lock lock(mutex);
    if (backlog.size() >= maxBacklog)
        return false;
    backlog.push_back(std::move(job));
    changed.notify_one();
    return true;
}

void WorkerPool::Work() {
    while (true) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return stopping || !backlog.empty(); });
        if (backlog.empty())
            return;
        const std::function<void()> job = std::move(backlog.front());
        backlog.pop_front();
        lock.unlock();
        job();
    }
}

} // namespace Tavrin::Server
