#pragma once

#include "Server/Features/Call.h"
#include "Server/Features/Leaderboard.h"

// Ranked matches from the queue to the result. The battle is fought on the player's device, so a match token is all
// that ties a report to an opponent: it belongs to one account, runs out, and settles once.
namespace Tavrin::Server::Matches {

// Returns the match token.
std::string Open(Call& call, int opponentElo);

Answer Report(Call& call, Leaderboard& leaderboard);

} // namespace Tavrin::Server::Matches
