#pragma once

#include "Server/Features/Call.h"

#include <mutex>
#include <vector>

namespace Tavrin::Server {

// Everybody who has played a ranked match, best first, and among equals the older account first. SQL can only find a
// player's place by counting those above, so the order is mirrored in memory, where it takes a binary search.
// Safe to use from any thread.
class Leaderboard {
public:
    struct Standing {
        PlayerId player;
        int elo;
        int games;
    };

    // Once, before any other use.
    void Load(Database& db);

    // For a result that is on disk.
    void Update(const Standing& standing);

    Answer Show(Call& call);

private:
    std::vector<Standing>::iterator Locate(PlayerId player, int elo);
    Json ListTop(Database& db) const;

    std::mutex mutex;
    std::vector<Standing> standings;
    std::unordered_map<PlayerId, int> ratings;
    std::optional<Json> top; // dropped when a result touches it
};

} // namespace Tavrin::Server
