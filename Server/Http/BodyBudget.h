#pragma once

#include "Server/Http/Pace.h"

#include <functional>
#include <mutex>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace Tavrin::Server {

// The memory that request bodies may hold while they wait for their last bytes, shared by every connection. A body
// takes its whole length when its head arrives; past the budget, bodies that have fallen behind their pace are dropped
// to make room, those that make the least progress now first, and where none has fallen behind, the new one is turned
// away. Safe to use from any thread.
class BodyBudget {
public:
    using Clock = Pace::Clock;

    // A body's part of the budget, given back when this goes.
    class Share {
    public:
        Share(Share&& other) noexcept;
        Share& operator=(Share&& other) noexcept;
        ~Share();

    private:
        friend class BodyBudget;
        Share(BodyBudget* budget, std::uint64_t id) : budget(budget), id(id) {}

        BodyBudget* budget;
        std::uint64_t id;
    };

    explicit BodyBudget(std::size_t bytes) : capacity(bytes) {}

    // `pace` must outlive the share. `drop` closes the body's connection; it is called at most once, from any thread,
    // and must not wait for the connection.
    std::optional<Share> Take(std::size_t bytes, const Pace& pace, std::function<void()> drop, Clock::time_point now);

    std::size_t Used() const;

private:
    struct Holder {
        std::size_t bytes;
        const Pace* pace;
        std::function<void()> drop;
    };

    // Whether it still arrives, then what it has received lately, then when it last received anything: the least goes
    // first, so bodies that have stalled go before any that still arrive, the longest stalled first.
    using DropRank = std::tuple<bool, std::size_t, Clock::time_point>;
    static DropRank RankToDrop(const Pace& pace, Clock::time_point now);

    // Returns what the dropped ones must be told, which is done once the lock is let go.
    std::vector<std::function<void()>> DropBehind(std::size_t wanted, Clock::time_point now);
    void Give(std::uint64_t id);

    const std::size_t capacity;
    mutable std::mutex mutex;
    std::size_t used = 0;
    std::uint64_t nextId = 0;
    std::unordered_map<std::uint64_t, Holder> holders;
};

} // namespace Tavrin::Server
