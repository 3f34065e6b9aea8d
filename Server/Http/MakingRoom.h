#pragma once

#include <chrono>
#include <cstddef>
#include <span>
#include <vector>

namespace Tavrin::Server {

// A connection as the search for room sees it.
struct Standing {
    // It has closed, and its place is on its way back.
    bool closed = false;
    bool awaitsHead = false;
    // See `Pace::PaidUntil`.
    std::chrono::steady_clock::time_point paidUntil;
};

// Which connections to close, by their place in `standings`, so that `needed` more places come free: first those that
// began to wait for a head longest ago, then those that have fallen furthest below the least rate of a body or an
// answer, so that a phone sending or taking slowly keeps its place while heads that never end are left. Connections
// that have closed make room of their own. Where they and heads alone make the room, only heads go, up to `batch`;
// otherwise `batch` go, heads first. Nobody who has kept up is chosen.
std::vector<std::size_t> FurthestBehind(std::span<const Standing> standings, std::size_t needed, std::size_t batch,
                                        std::chrono::steady_clock::time_point now);

} // namespace Tavrin::Server
