#pragma once

#include "Server/Features/Ladder.h"

// Ranked matches from the queue to the result. The battle is fought on the player's device, so a match token is all
// that ties a report to an opponent: it belongs to one account, runs out, and settles once.
namespace Tavrin::Server::Matches {

// How long a match can be reported after it was opened.
inline constexpr std::chrono::hours TokenLifetime{1};

// Returns the match token.
std::string Open(Call& call, int opponentElo);

// `onResult` learns the player's new rating and number of games once they are on disk.
Answer Report(Call& call, std::function<void(Ladder::Rung, int games)> onResult);

} // namespace Tavrin::Server::Matches
