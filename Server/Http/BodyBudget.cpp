#include "Server/Http/BodyBudget.h"

#include <algorithm>
#include <utility>

namespace Tavrin::Server {

BodyBudget::Share::Share(Share&& other) noexcept : budget(std::exchange(other.budget, nullptr)), id(other.id) {}

BodyBudget::Share& BodyBudget::Share::operator=(Share&& other) noexcept {
    if (this != &other) {
        if (budget != nullptr)
            budget->Give(id);
        budget = std::exchange(other.budget, nullptr);
        id = other.id;
    }
    return *this;
}

BodyBudget::Share::~Share() {
    if (budget != nullptr)
        budget->Give(id);
}

std::optional<BodyBudget::Share> BodyBudget::Take(std::size_t bytes, const Pace& pace, std::function<void()> drop,
                                                  Clock::time_point now) {
    std::vector<std::function<void()>> dropped;
    std::optional<Share> share;
    {
        std::lock_guard lock(mutex);
        if (used + bytes > capacity)
            dropped = DropBehind(used + bytes - capacity, now);
        if (used + bytes <= capacity) {
            used += bytes;
            holders.emplace(nextId, Holder{.bytes = bytes, .pace = &pace, .drop = std::move(drop)});
            share = Share(this, nextId++);
        }
    }
    for (const std::function<void()>& tell : dropped)
        tell();
    return share;
}

std::size_t BodyBudget::Used() const {
    std::lock_guard lock(mutex);
    return used;
}

// A dropped body's memory counts as free at once: its connection lets it go as soon as its thread gets to it. Where
// dropping every body behind would still leave too little room, none is dropped, since the newcomer is turned away all
// the same.
std::vector<std::function<void()>> BodyBudget::DropBehind(std::size_t wanted, Clock::time_point now) {
    std::vector<std::pair<DropRank, std::uint64_t>> behind;
    std::size_t droppable = 0;
    for (const auto& [id, holder] : holders) {
        if (holder.pace->IsBehind(now)) {
            behind.emplace_back(RankToDrop(*holder.pace, now), id);
            droppable += holder.bytes;
        }
    }
    if (droppable < wanted)
        return {};
    std::sort(behind.begin(), behind.end());

    std::vector<std::function<void()>> dropped;
    std::size_t freed = 0;
    for (auto slowest = behind.begin(); slowest != behind.end() && freed < wanted; ++slowest) {
        const auto holder = holders.find(slowest->second);
        freed += holder->second.bytes;
        used -= holder->second.bytes;
        dropped.push_back(std::move(holder->second.drop));
        holders.erase(holder);
    }
    return dropped;
}

// How far a body has fallen behind its pace says little about what it does now: a long upload that keeps coming
// slowly falls further behind than one that stopped a moment ago. So what counts is what it receives now.
BodyBudget::DropRank BodyBudget::RankToDrop(const Pace& pace, Clock::time_point now) {
    if (pace.HasStalled(now))
        return {false, 0, pace.LastMoved()};
    return {true, pace.RecentBytes(now), pace.LastMoved()};
}

void BodyBudget::Give(std::uint64_t id) {
    std::lock_guard lock(mutex);
    if (const auto holder = holders.find(id); holder != holders.end()) {
        used -= holder->second.bytes;
        holders.erase(holder);
    }
}

} // namespace Tavrin::Server
