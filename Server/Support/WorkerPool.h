#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Tavrin::Server {

// A few threads for work too slow for the network thread, with a bounded backlog, so that a flood is turned away and
// does not pile up. Work that many senders compete for, such as password hashes, names its sender, which has a queue
// of its own; the threads take one job from each waiting sender in turn, and a sender may have only a few jobs waiting
// or running at once, as may each account that the jobs are for. When the backlog is full, a sender with none waiting,
// or with two fewer than another, still gets a place: the sender with the most waiting gives up its newest. So a flood,
// from however many senders, delays the others by a job or two each, and no more. The tables hold only the senders and
// accounts with jobs, so they are as bounded as the backlog. A job may be kept, as one from a sender that its account
// knows: an account's kept jobs have a share of their own beside the others', as large, which no other job takes; a
// kept job never gives up its place to another, and one turn in `TurnsPerKept` goes to a kept job wherever one waits,
// taken from each sender with kept jobs in turn, so that however many senders wait, a kept one waits for a few turns of
// each sender with kept jobs ahead of it. Kept jobs get no other turns, so that however many there are, the others
// keep the rest of the threads' time. Kept jobs fill half the backlog at most; beyond that they are treated like any
// other. Destruction finishes the backlog first.
class WorkerPool {
public:
    struct Limits {
        std::size_t threads = 1;
        std::size_t backlog = 1;
        std::size_t perSender = 1;
        std::size_t perAccount = 1;
    };

    // No part may throw. `finish`, which may be empty, follows `run` once the job no longer counts against its sender
    // and account, so that whoever it answers may send the next at once. `turnAway` is called in place of both for a
    // job that gives up its place.
    struct Job {
        std::function<void()> run;
        std::function<void()> finish;
        std::function<void()> turnAway;
    };

    // Of this many turns, where kept jobs and others wait, one goes to a kept job.
    static constexpr std::size_t TurnsPerKept = 4;

    explicit WorkerPool(const Limits& limits);

    // For work of nobody in particular: every job waits its turn behind the others.
    WorkerPool(std::size_t threadCount, std::size_t maxBacklog);
    ~WorkerPool();

    // False when the backlog is full. The job must not throw.
    [[nodiscard]] bool TryPost(std::function<void()> job);

    // False when the sender or the account already has its share, or when the backlog is full and no sender has to
    // make room for this one. `account` may be empty, for work that is not for any one account.
    [[nodiscard]] bool TryPost(const std::string& sender, const std::string& account, Job job, bool kept = false);

    // The senders and accounts remembered, for watching the tables' size.
    std::size_t Entries();

private:
    struct Queued {
        Job job;
        std::string account;
        std::uint64_t order = 0; // of posting, so that the newest job of equals can be told
        bool kept = false;
    };

    struct Sender {
        std::deque<Queued> waiting;
        std::size_t running = 0;
    };

    void Work();
    // The next job to run, taken out of its sender's queue, with the sender's name.
    std::pair<std::string, Queued> TakeNextJob();
    // Makes room for a job of `newcomer`, if another sender has more waiting. Returns the job that gave up its place.
    std::optional<Queued> TakePlaceFromBusiest(const Sender& newcomer);
    // Gives back the place in its account's share that `queued` took.
    void Release(const Queued& queued);

    Limits limits;
    std::mutex mutex;
    std::condition_variable changed;
    std::map<std::string, Sender, std::less<>> senders;              // those with jobs waiting or running
    std::map<std::string, std::size_t, std::less<>> accountJobs;     // waiting or running, for each account with any
    std::map<std::string, std::size_t, std::less<>> keptAccountJobs; // the same of kept jobs, which have places apart
    std::deque<std::string> turns;                                   // the senders with jobs waiting, next first
    std::size_t waitingJobs = 0;
    std::size_t keptWaiting = 0;
    std::size_t turnsSinceKept = 0; // taken by other jobs since a kept one was last
    std::uint64_t posted = 0;
    bool stopping = false;
    std::vector<std::jthread> threads;
};

} // namespace Tavrin::Server
