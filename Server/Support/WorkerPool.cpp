/*
 * Queues jobs by sender and runs them on a fixed set of threads. `TryPost` puts a job in its
 * sender's queue, and the sender's name in `turns` if it is not there yet; `Work` takes jobs out
 * through `TakeNextJob` and gives their places back after the run. A name stands in `turns`
 * exactly once while its sender has jobs waiting. The mutex guards all tables and counters, and
 * the jobs' callbacks run without it, so they may post again.
 */
#include "Server/Support/WorkerPool.h"

#include <algorithm>

namespace Tavrin::Server {

WorkerPool::WorkerPool(const Limits& limits) : limits(limits) {
    for (std::size_t i = 0; i < limits.threads; ++i)
        threads.emplace_back([this] { Work(); });
}

// With 2 threads and a backlog of 8 the shares are 10, which the one nameless sender reaches only
// when the backlog is full as well.
WorkerPool::WorkerPool(std::size_t threadCount, std::size_t maxBacklog)
    : WorkerPool(Limits{.threads = threadCount,
                        .backlog = maxBacklog,
                        .perSender = maxBacklog + threadCount,
                        .perAccount = maxBacklog + threadCount}) {}

WorkerPool::~WorkerPool() {
    // The lock ends with this body, before the members go. `threads` is declared last and so is
    // destroyed first, which joins the workers while all that they use still exists.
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
        // Looked up without inserting, so that a refused post leaves no entry behind.
        const auto known = senders.find(sender);
        static const Sender nobody;
        const Sender& current = known == senders.end() ? nobody : known->second;
        if (current.waiting.size() + current.running >= limits.perSender)
            return false;
        // Settled before the table is chosen, since `Release` later picks the table by the stored
        // flag. With a backlog of 8, a fifth waiting kept job becomes an ordinary one.
        kept = kept && keptWaiting < limits.backlog / 2;
        auto& places = kept ? keptAccountJobs : accountJobs;
        if (!account.empty()) {
            const auto jobs = places.find(account);
            if (jobs != places.end() && jobs->second >= limits.perAccount)
                return false;
        }
        // Comes after the checks of both shares, so that a post refused for them costs nobody a
        // place.
        if (waitingJobs >= limits.backlog) {
            displaced = TakePlaceFromBusiest(current);
            if (!displaced)
                return false;
        }

        Sender& queue = senders[sender];
        if (queue.waiting.empty())
            turns.push_back(sender);
        queue.waiting.push_back({.job = std::move(job), .account = account, .order = ++posted, .kept = kept});
        if (!account.empty())
            ++places[account];
        ++waitingJobs;
        keptWaiting += kept ? 1 : 0;
        changed.notify_one();
    }
    if (displaced && displaced->job.turnAway)
        displaced->job.turnAway();
    return true;
}

std::optional<WorkerPool::Queued> WorkerPool::TakePlaceFromBusiest(const Sender& newcomer) {
    // Among senders with as many waiting that they may give up, the one whose newest such job came last gives it up:
    // it has waited least. A kept job gives up nothing.
    const auto newestGivable = [](const Sender& sender) {
        return std::find_if(sender.waiting.rbegin(), sender.waiting.rend(),
                            [](const Queued& queued) { return !queued.kept; });
    };
    const auto givable = [](const Sender& sender) {
        return static_cast<std::size_t>(std::count_if(sender.waiting.begin(), sender.waiting.end(),
                                                      [](const Queued& queued) { return !queued.kept; }));
    };
    const auto busier = [&](const auto& a, const auto& b) {
        const auto sizeA = givable(a.second);
        const auto sizeB = givable(b.second);
        if (sizeA != sizeB)
            return sizeA < sizeB;
        // Where both have nothing to give there is no newest job to look at, hence the test for
        // zero.
        return sizeA > 0 && newestGivable(a.second)->order < newestGivable(b.second)->order;
    };
    const auto busiest = std::max_element(senders.begin(), senders.end(), busier);
    if (busiest == senders.end() || givable(busiest->second) == 0)
        return std::nullopt;
    const std::size_t most = givable(busiest->second);
    // Against a newcomer with 2 waiting, a sender with 3 to give would only swap roles with it, so
    // it keeps them; one with 4 gives one up, and both end with 3.
    if (!newcomer.waiting.empty() && most <= newcomer.waiting.size() + 1)
        return std::nullopt;

    Sender& giver = busiest->second;
    // The base of a reverse iterator lies one past its element, so it is advanced first.
    const auto newest = std::next(newestGivable(giver)).base();
    Queued taken = std::move(*newest);
    giver.waiting.erase(newest);
    // `keptWaiting` stays as it is, because a kept job is never the one taken.
    --waitingJobs;
    Release(taken);
    if (giver.waiting.empty()) {
        std::erase(turns, busiest->first);
        // With a job running the entry must stay, as `Work` looks it up again after the run.
        if (giver.running == 0)
            senders.erase(busiest);
    }
    return taken;
}

void WorkerPool::Release(const Queued& queued) {
    if (queued.account.empty())
        return;
    auto& places = queued.kept ? keptAccountJobs : accountJobs;
    const auto jobs = places.find(queued.account);
    if (--jobs->second == 0)
        places.erase(jobs);
}

std::size_t WorkerPool::Entries() {
    const std::scoped_lock lock(mutex);
    return senders.size() + accountJobs.size() + keptAccountJobs.size();
}

// Needs the lock held and `turns` not empty; then some sender has a job of the chosen kind, and
// the searches below find one. Senders passed over keep their place in the line.
std::pair<std::string, WorkerPool::Queued> WorkerPool::TakeNextJob() {
    const bool othersWait = waitingJobs > keptWaiting;
    // After a kept job, three others run before the fourth turn is a kept one again. While no kept
    // job waits the count goes on growing, so the next to come gets the first free turn.
    const bool keptTurn = keptWaiting > 0 && (!othersWait || turnsSinceKept + 1 >= TurnsPerKept);
    const auto ofThisTurn = [keptTurn](const Queued& queued) { return queued.kept == keptTurn; };
    const auto turn = std::find_if(turns.begin(), turns.end(), [&](const std::string& name) {
        const std::deque<Queued>& waiting = senders.find(name)->second.waiting;
        return std::any_of(waiting.begin(), waiting.end(), ofThisTurn);
    });
    std::string name = std::move(*turn);
    turns.erase(turn);

    Sender& sender = senders.find(name)->second;
    const auto job = std::find_if(sender.waiting.begin(), sender.waiting.end(), ofThisTurn);
    Queued next = std::move(*job);
    sender.waiting.erase(job);
    --waitingJobs;
    keptWaiting -= next.kept ? 1 : 0;
    turnsSinceKept = next.kept ? 0 : turnsSinceKept + 1;
    ++sender.running;
    if (!sender.waiting.empty())
        turns.push_back(name);
    return {std::move(name), std::move(next)};
}

void WorkerPool::Work() {
    std::unique_lock lock(mutex);
    while (true) {
        // When stopping, the wait no longer blocks, but the loop goes on until `turns` is empty.
        changed.wait(lock, [this] { return stopping || !turns.empty(); });
        if (turns.empty())
            return;
        auto [name, next] = TakeNextJob();

        lock.unlock();
        next.job.run();
        lock.lock();

        // The map only changes under the lock, and nobody removes a sender with a job running.
        Release(next);
        Sender& finished = senders.find(name)->second;
        if (--finished.running == 0 && finished.waiting.empty())
            senders.erase(name);

        lock.unlock();
        if (next.job.finish)
            next.job.finish();
        // Destroys what the callbacks captured while the lock is free, as those destructors may
        // take time or post to the pool.
        next.job = {};
        lock.lock();
    }
}

} // namespace Tavrin::Server
