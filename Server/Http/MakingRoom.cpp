/*
 * Ranks connections that are behind and picks which to close, from a snapshot that the caller
 * passes in, without touching the connections themselves.
 */
#include "Server/Http/MakingRoom.h"

#include <algorithm>
#include <tuple>

namespace Tavrin::Server {

std::vector<std::size_t> FurthestBehind(std::span<const Standing> standings, std::size_t needed, std::size_t batch,
                                        std::chrono::steady_clock::time_point now) {
    // Sorted by whether it moves a body or an answer, then by how far behind it is.
    std::vector<std::tuple<bool, std::chrono::steady_clock::time_point, std::size_t>> behind;
    std::size_t heads = 0;
    std::size_t closed = 0;
    for (std::size_t i = 0; i < standings.size(); ++i) {
        const Standing& standing = standings[i];
        if (standing.closed) {
            ++closed;
        } else if (standing.paidUntil < now) {
            heads += standing.awaitsHead ? 1 : 0;
            behind.emplace_back(!standing.awaitsHead, standing.paidUntil, i);
        }
    }
    // Taking the smaller keeps the unsigned difference from wrapping when more have closed than
    // are needed.
    const std::size_t stillNeeded = needed - std::min(needed, closed);
    // With 5 needed, 2 closed and a batch of 64, 3 late heads are enough and only they go; with 2
    // late heads, up to 64 of all those behind go.
    const std::size_t count = std::min(heads >= stillNeeded ? std::min(heads, batch) : batch, behind.size());
    const auto last = behind.begin() + static_cast<std::ptrdiff_t>(count);
    // False sorts before true, so heads come first. Only the choice matters, so those chosen are
    // left in no particular order.
    std::nth_element(behind.begin(), last, behind.end());

    std::vector<std::size_t> chosen;
    chosen.reserve(count);
    for (auto slowest = behind.begin(); slowest != last; ++slowest)
        chosen.push_back(std::get<std::size_t>(*slowest));
    return chosen;
}

} // namespace Tavrin::Server
