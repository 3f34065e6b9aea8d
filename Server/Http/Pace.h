#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>

namespace Tavrin::Server {

// How well a client keeps up, as the moment up to which its progress has paid for its connection. While it sends a
// body or takes an answer, each byte buys time at the least rate that an honest phone keeps, but never more than a
// grace ahead of now, so a burst and then a stall buy no more than the grace. While the server waits for a head, which
// honest clients send whole, time counts against the client from the moment it began. While the server owes the client
// an answer, the client is never behind. Changed by the connection's own thread and read by any.
class Pace {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t LeastRate = 16 << 10; // bytes a second
    static constexpr std::chrono::seconds Grace{1};
    // A client that has moved nothing for this long has stalled.
    static constexpr std::chrono::seconds Stall{1};
    // Bytes moved lately are counted in windows of this length, the last one or two of them.
    static constexpr std::chrono::seconds Window{1};

    // The client sends a body or takes an answer: from `now` it has the grace and then has to keep the rate, and what
    // it moved before is forgotten.
    void RateDueFrom(Clock::time_point now);
    void Moved(std::size_t bytes, Clock::time_point now);

    // The server waits for a head: every moment from `since` counts against the client, and what it moved before is
    // forgotten.
    void HeadDueSince(Clock::time_point since);
    // Bytes of a head, which are counted as moved but buy no time.
    void HeadArrived(std::size_t bytes, Clock::time_point now);

    // The server has the request and the client waits for it: the client is not behind until the next of these.
    void AnswerOwed();

    Clock::time_point PaidUntil() const;
    bool IsBehind(Clock::time_point now) const { return PaidUntil() < now; }

    // The last moment that a byte moved, or that the client was expected to start.
    Clock::time_point LastMoved() const;
    bool HasStalled(Clock::time_point now) const { return LastMoved() + Stall <= now; }
    // What moved in the last window or two.
    std::size_t RecentBytes(Clock::time_point now) const;

private:
    using Ticks = Clock::duration;

    static Clock::time_point At(const std::atomic<Ticks::rep>& ticks) { return Clock::time_point(Ticks(ticks.load())); }
    void Count(std::size_t bytes, Clock::time_point now);

    std::atomic<Ticks::rep> paidUntil = Ticks::max().count();
    std::atomic<Ticks::rep> lastMoved = 0;
    std::atomic<Ticks::rep> windowStart = 0;
    std::atomic<std::size_t> inWindow = 0;
    std::atomic<std::size_t> inWindowBefore = 0;
};

} // namespace Tavrin::Server
