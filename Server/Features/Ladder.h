#pragma once

#include "Server/Features/Call.h"

#include <span>
#include <vector>

namespace Tavrin::Server {

// Players in order of rating, the best first, and among equals the older account first. It mirrors the database in
// memory, where a place or a range of ratings takes a binary search; SQL would have to count rows, and keeping an
// index on ratings would add scattered writes to every result.
class Ladder {
public:
    struct Rung {
        PlayerId player;
        int elo;
    };

    // From rows of a player and a rating.
    void Load(Rows rows);

    // Adds or moves the player.
    void Put(Rung rung);

    // Counted from 0.
    std::optional<std::size_t> PlaceOf(PlayerId player) const;

    std::span<const Rung> All() const { return rungs; }

    // Both ends included.
    std::span<const Rung> Between(int lowElo, int highElo) const;

private:
    std::ptrdiff_t CountAbove(Rung rung) const;

    std::vector<Rung> rungs;
    std::unordered_map<PlayerId, int> ratings;
};

} // namespace Tavrin::Server
