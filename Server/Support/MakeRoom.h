#pragma once

#include "Server/Support/Clock.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace Tavrin::Server {

// Keeps a table of senders or accounts within `most` entries, however many distinct ones a flood brings. Once the table
// has reached `most`, it erases the entries that matter least, down to seven eighths of `most`, so that a table that a
// flood keeps full is trimmed now and then rather than at every insertion. `rank` gives each entry a moment, such as
// its last use, the earliest going first, or nothing for an entry that must stay, such as one with work under way.
template <typename Table, typename Rank>
void MakeRoom(Table& table, std::size_t most, Rank rank) {
    constexpr std::size_t KeptEighths = 7;
    constexpr std::size_t Eighths = 8;
    if (table.size() < most)
        return;
    std::vector<std::pair<Time, typename Table::iterator>> candidates;
    candidates.reserve(table.size());
    for (auto entry = table.begin(); entry != table.end(); ++entry) {
        if (const std::optional<Time> moment = rank(*entry))
            candidates.emplace_back(*moment, entry);
    }
    const std::size_t excess = table.size() - most * KeptEighths / Eighths;
    const auto end = candidates.begin() + static_cast<std::ptrdiff_t>(std::min(excess, candidates.size()));
    std::nth_element(candidates.begin(), end, candidates.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto candidate = candidates.begin(); candidate != end; ++candidate)
        table.erase(candidate->second);
}

} // namespace Tavrin::Server
