#include "Server/Support/WorkerPool.h"

#include <algorithm>

namespace Tavrin::Server {

WorkerPool::WorkerPool(const Limits& limits) : limits(limits) {
    for (std::size_t i = 0; i < limits.threads; ++i)
        threads.emplace_back([this] { Work(); });
}

WorkerPool::WorkerPool(std::size_t threadCount, std::size_t maxBacklog)
    : WorkerPool(Limits{.threads = threadCount,
                        .backlog = maxBacklog,
                        .perSender = maxBacklog + threadCount,
                        .perAccount = maxBacklog + threadCount}) {}

WorkerPool::~WorkerPool() {
    const std::scoped_lock lock(mutex);
    stopping = true;
    changed.notify_all();
}

bool WorkerPool::TryPost(std::function<void()> job) {
    return TryPost("", "", {.run = std::move(job), .finish = {}, .turnAway = {}});
}

bool WorkerPool::TryPost(const std::string& sender, const std::string& account, Job job, bool kept) {
    std::optional<Queued> displaced;
    {
        const std::scoped_lock lock(mutex);
        const auto known = senders.find(sender);
        static const Sender nobody;
        const Sender& current = known == senders.end() ? nobody : known->second;
        if (current.waiting.size() + current.running >= limits.perSender)
            return false;
        if (!account.empty()) {
            const auto jobs = accountJobs.find(account);
            if (jobs != accountJobs.end() && jobs->second >= limits.perAccount)
                return false;
        }
        if (waitingJobs >= limits.backlog) {
            displaced = TakePlaceFromBusiest(current);
            if (!displaced)
                return false;
        }

        Sender& queue = senders[sender];
        if (queue.waiting.empty())
            turns.push_back(sender);
        const auto isKept = [](const Queued& queued) { return queued.kept; };
        kept = kept && keptWaiting < limits.backlog / 2 &&
               std::none_of(queue.waiting.begin(), queue.waiting.end(), isKept);
        queue.waiting.push_back({.job = std::move(job), .account = account, .order = ++posted, .kept = kept});
        if (!account.empty())
            ++accountJobs[account];
        ++waitingJobs;
        keptWaiting += kept ? 1 : 0;
        changed.notify_one();
    }
    if (displaced && displaced->job.turnAway)
        displaced->job.turnAway();
    return true;
}

std::optional<WorkerPool::Queued> WorkerPool::TakePlaceFromBusiest(const Sender& newcomer) {
    // Among senders with as many waiting, the one whose newest job came last gives it up: it has waited least. A kept
    // job gives up nothing.
    const auto givable = [](const Sender& sender) {
        return sender.waiting.empty() || sender.waiting.back().kept ? 0 : sender.waiting.size();
    };
    const auto busier = [&](const auto& a, const auto& b) {
        const auto sizeA = givable(a.second);
        const auto sizeB = givable(b.second);
        if (sizeA != sizeB)
            return sizeA < sizeB;
        return sizeA > 0 && a.second.waiting.back().order < b.second.waiting.back().order;
    };
    const auto busiest = std::max_element(senders.begin(), senders.end(), busier);
    if (busiest == senders.end() || givable(busiest->second) == 0)
        return std::nullopt;
    const std::size_t most = busiest->second.waiting.size();
    if (!newcomer.waiting.empty() && most <= newcomer.waiting.size() + 1)
        return std::nullopt;

    Sender& giver = busiest->second;
    Queued taken = std::move(giver.waiting.back());
    giver.waiting.pop_back();
    --waitingJobs;
    Release(taken.account);
    if (giver.waiting.empty()) {
        std::erase(turns, busiest->first);
        if (giver.running == 0)
            senders.erase(busiest);
    }
    return taken;
}

void WorkerPool::Release(const std::string& account) {
    if (account.empty())
        return;
    const auto jobs = accountJobs.find(account);
    if (--jobs->second == 0)
        accountJobs.erase(jobs);
}

std::size_t WorkerPool::Entries() {
    const std::scoped_lock lock(mutex);
    return senders.size() + accountJobs.size();
}

std::string WorkerPool::NextTurn() {
    auto next = turns.begin();
    if (keptNext && keptWaiting > 0) {
        const auto kept = std::find_if(turns.begin(), turns.end(), [this](const std::string& name) {
            return senders.find(name)->second.waiting.front().kept;
        });
        next = kept == turns.end() ? next : kept;
    }
    std::string name = std::move(*next);
    turns.erase(next);
    return name;
}

void WorkerPool::Work() {
    std::unique_lock lock(mutex);
    while (true) {
        changed.wait(lock, [this] { return stopping || !turns.empty(); });
        if (turns.empty())
            return;
        const std::string name = NextTurn();
        Sender& sender = senders.find(name)->second;
        Queued next = std::move(sender.waiting.front());
        sender.waiting.pop_front();
        --waitingJobs;
        keptWaiting -= next.kept ? 1 : 0;
        keptNext = !next.kept;
        ++sender.running;
        if (!sender.waiting.empty())
            turns.push_back(name);

        lock.unlock();
        next.job.run();
        lock.lock();

        // The map only changes under the lock, and nobody removes a sender with a job running.
        Release(next.account);
        Sender& finished = senders.find(name)->second;
        if (--finished.running == 0 && finished.waiting.empty())
            senders.erase(name);

        lock.unlock();
        if (next.job.finish)
            next.job.finish();
        next.job = {};
        lock.lock();
    }
}

} // namespace Tavrin::Server
