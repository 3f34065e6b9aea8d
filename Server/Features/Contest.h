#pragma once

#include "Server/Features/Call.h"

// The guilds' weekly contest. A match counts for the guild that its player was in at the time, and stays there. Counts
// are stored with their week and read as zero in any other, so nothing has to run when a week turns. A week stored
// while the wall clock was ahead counts as this one, and an older week never replaces it.
namespace Tavrin::Server::Contest {

// The matches of their own that a member needs before claiming.
inline constexpr int MinContribution = 3;

// This week's matches in the caller's guild.
struct Progress {
    int total = 0;
    int mine = 0;
    // The contest's week, which its claims belong to.
    int week = 0;
};

// Nothing for a player without a guild.
std::optional<Progress> ReadProgress(Call& call);

// Each tier with its state for the caller.
Json ListTiers(Call& call, Progress progress);

void CountMatch(Call& call);
Answer Claim(Call& call);

} // namespace Tavrin::Server::Contest
