/*
 * Holds the same players twice: in a sorted vector, and in a map from player to rating. The map
 * supplies the rating that CountAbove needs to find a player's rung by binary search, so the two
 * must change together.
 */
#include "Server/Features/Ladder.h"

#include <algorithm>

namespace Tavrin::Server {
namespace {

bool IsAbove(Ladder::Rung a, Ladder::Rung b) {
    return a.elo != b.elo ? a.elo > b.elo : a.player < b.player;
}

} // namespace

// Appends, so it expects an empty ladder and each player once.
void Ladder::Load(Rows rows) {
    while (rows.Next()) {
        rungs.push_back({.player = rows.Id(0), .elo = rows.Int(1)});
        ratings.emplace(rungs.back().player, rungs.back().elo);
    }
    std::sort(rungs.begin(), rungs.end(), IsAbove);
}

void Ladder::Put(Rung rung) {
    const auto to = rungs.begin() + CountAbove(rung);
    const auto [rating, isNew] = ratings.try_emplace(rung.player, rung.elo);
    if (isNew) {
        rungs.insert(to, rung);
        return;
    }

    // Only those between the old place and the new one have to move.
    const auto from = rungs.begin() + CountAbove({.player = rung.player, .elo = rating->second});
    *from = rung;
    rating->second = rung.elo;
    // With ratings 100, 90, 80, raising the last to 95 gives `to` 1 and `from` 2, and it moves up
    // one place. Lowering the first to 85 gives `to` 2, counted with its old rung still in place,
    // so it ends at index 1.
    if (to <= from)
        std::rotate(to, from, from + 1);
    else
        std::rotate(from, from + 1, to);
}

std::optional<std::size_t> Ladder::PlaceOf(PlayerId player) const {
    const auto rating = ratings.find(player);
    if (rating == ratings.end())
        return std::nullopt;
    return CountAbove({.player = player, .elo = rating->second});
}

std::span<const Ladder::Rung> Ladder::Between(int lowElo, int highElo) const {
    // The guest's id comes before every account's.
    return {rungs.begin() + CountAbove({.player = Guest, .elo = highElo}),
            rungs.begin() + CountAbove({.player = Guest, .elo = lowElo - 1})};
}

std::ptrdiff_t Ladder::CountAbove(Rung rung) const {
    return std::lower_bound(rungs.begin(), rungs.end(), rung, IsAbove) - rungs.begin();
}

} // namespace Tavrin::Server
