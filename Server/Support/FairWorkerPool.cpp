/*
 * Shares a fixed set of threads among senders in round-robin order. TryPost queues a job under its
 * sender and Work takes one from the sender whose turn it is, both under one mutex that is let go
 * while the job runs.
 */
#include "Server/Support/FairWorkerPool.h"

namespace Tavrin::Server {

FairWorkerPool::FairWorkerPool(std::size_t threadCount, std::size_t maxBacklog, std::size_t maxPerSender)
    : maxBacklog(maxBacklog), maxPerSender(maxPerSender) {
    for (std::size_t i = 0; i < threadCount; ++i)
        threads.emplace_back([this] { Work(); });
}

// The lock ends with this body, before the members go. The threads are declared last and so are
// joined first, while the queues they drain still exist.
FairWorkerPool::~FairWorkerPool() {
    const std::scoped_lock lock(mutex);
    stopping = true;
    changed.notify_all();
}

bool FairWorkerPool::TryPost(const std::string& sender, std::function<void()> job) {
    const std::scoped_lock lock(mutex);
    if (waitingJobs >= maxBacklog)
        return false;
    Sender& queue = senders[sender];
    if (queue.waiting.size() + queue.running >= maxPerSender)
        return false;
    // A sender stands in the line of turns once, however many jobs it has waiting; a second place
    // would give it a double share.
    if (queue.waiting.empty())
        turns.push_back(sender);
    queue.waiting.push_back(std::move(job));
    ++waitingJobs;
    changed.notify_one();
    return true;
}

void FairWorkerPool::Work() {
    std::unique_lock lock(mutex);
    while (true) {
        changed.wait(lock, [this] { return stopping || !turns.empty(); });
        if (turns.empty())
            return;
        const std::string name = std::move(turns.front());
        turns.pop_front();
        Sender& sender = senders.find(name)->second;
        const std::function<void()> job = std::move(sender.waiting.front());
        sender.waiting.pop_front();
        --waitingJobs;
        ++sender.running;
        // Back to the end of the line: with A1, A2, A3 and B1 waiting, one thread runs A1, B1, A2,
        // A3.
        if (!sender.waiting.empty())
            turns.push_back(name);

        lock.unlock();
        job();
        lock.lock();

        // The map only changes under the lock, and nobody removes a sender with a job running.
        Sender& finished = senders.find(name)->second;
        if (--finished.running == 0 && finished.waiting.empty())
            senders.erase(name);
    }
}

} // namespace Tavrin::Server
