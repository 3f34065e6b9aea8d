#pragma once

#include "Server/Features/Ladder.h"

#include <mutex>

namespace Tavrin::Server {

// The ranking of everybody who has played a ranked match. Safe to use from any thread.
class Leaderboard {
public:
    // Once, before any other use.
    void Load(Database& db);

    // For a result that is on disk.
    void OnResult(Ladder::Rung rung, int games);

    Answer Show(Call& call);

private:
    Json ListTop(Database& db) const;

    std::mutex mutex;
    Ladder ladder;
    std::unordered_map<PlayerId, int> gamesOf;
    std::optional<Json> top; // dropped when a result touches it
};

} // namespace Tavrin::Server
