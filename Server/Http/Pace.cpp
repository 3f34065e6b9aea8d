/*
 * Keeps a client's credit as a point in time, which moved bytes push forward, and counts recent
 * bytes in two windows. The calls that start a phase reset both, except AnswerOwed, which only
 * lifts the credit out of reach. The fields are separate atomics, so a reader may see one changed
 * before another.
 */
#include "Server/Http/Pace.h"

#include <algorithm>

namespace Tavrin::Server {

void Pace::RateDueFrom(Clock::time_point now) {
    paidUntil = (now + Grace).time_since_epoch().count();
    lastMoved = now.time_since_epoch().count();
    windowStart = now.time_since_epoch().count();
    inWindow = 0;
    inWindowBefore = 0;
}

void Pace::Moved(std::size_t bytes, Clock::time_point now) {
    const auto bought = std::chrono::duration_cast<Ticks>(
        std::chrono::duration<double>(static_cast<double>(bytes) / static_cast<double>(LeastRate)));
    const Clock::time_point ceiling = now + Grace;
    // The inner limit comes first because after AnswerOwed the credit is the largest time there
    // is, and adding to it would overflow. Credit in the past is not raised to now, so lost time
    // must be earned back: 8192 bytes buy half a second, which leaves a client 0.2 seconds behind
    // 0.3 ahead.
    const Clock::time_point paid = std::min(std::min(PaidUntil(), ceiling) + bought, ceiling);
    paidUntil = paid.time_since_epoch().count();
    if (bytes > 0)
        Count(bytes, now);
}

// Only the connection's thread counts, so the windows need no lock; a reader on another thread may see a window that
// has just moved on, which shifts a rank by a window at most.
void Pace::Count(std::size_t bytes, Clock::time_point now) {
    const Clock::time_point start = At(windowStart);
    if (now >= start + 2 * Window) {
        inWindowBefore = 0;
        inWindow = 0;
        windowStart = now.time_since_epoch().count();
    } else if (now >= start + Window) {
        inWindowBefore = inWindow.load();
        inWindow = 0;
        // Moves on by exactly one window rather than to now, so that the two counts cover
        // adjoining spans.
        windowStart = (start + Window).time_since_epoch().count();
    }
    inWindow += bytes;
    lastMoved = now.time_since_epoch().count();
}

void Pace::HeadDueSince(Clock::time_point since) {
    paidUntil = since.time_since_epoch().count();
    lastMoved = since.time_since_epoch().count();
    windowStart = since.time_since_epoch().count();
    inWindow = 0;
    inWindowBefore = 0;
}

// Leaves the credit alone, so a head that trickles in falls as far behind as one that stalls.
void Pace::HeadArrived(std::size_t bytes, Clock::time_point now) {
    if (bytes > 0)
        Count(bytes, now);
}

void Pace::AnswerOwed() {
    paidUntil = Ticks::max().count();
}

Pace::Clock::time_point Pace::PaidUntil() const {
    return At(paidUntil);
}

Pace::Clock::time_point Pace::LastMoved() const {
    return At(lastMoved);
}

std::size_t Pace::RecentBytes(Clock::time_point now) const {
    const Clock::duration since = now - At(windowStart);
    if (since >= 2 * Window)
        return 0;
    // Windows move on only when bytes are counted, so after a quiet window the current count is
    // already the previous one.
    if (since >= Window)
        return inWindow;
    return inWindow + inWindowBefore;
}

} // namespace Tavrin::Server
