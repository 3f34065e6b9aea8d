/*
 * Places a rating in a named tier and division and tells when a change of rating crosses into
 * another. The search needs the tiers in ascending order of their floors. Both comparisons go by
 * the full name, so a new division within one tier counts as well.
 */
#include "Scripts/Data/RankTiers.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>

namespace Tavrin::Data {

RankTiers::Rank RankTiers::GetRank(int elo) {
    constexpr int LastDivision = Divisions.size() - 1;
    // Ratings under the lowest tier are treated as its floor, so the search below always finds a
    // tier.
    const int placedElo = std::max(elo, Tiers.front().Floor);
    const Tier& tier = *std::find_if(Tiers.rbegin(), Tiers.rend(), [&](const Tier& t) { return t.Floor <= placedElo; });

    Rank rank{.Name = std::string(tier.Name), .Tier = std::string(tier.Name), .Color = tier.Color};
    if (&tier == &Tiers.back()) {
        rank.FloorElo = tier.Floor + DivisionWidth * LastDivision;
        rank.NextRankElo = std::numeric_limits<int>::max();
        return rank;
    }
    // The last division has no width of its own: it takes all ratings up to the next tier.
    const int division = std::min((placedElo - tier.Floor) / DivisionWidth, LastDivision);
    const int floor = tier.Floor + DivisionWidth * division;
    rank.Name = fmt::format("{} {}", tier.Name, Divisions[division]);
    // Only a rating under the lowest tier is below this floor; its range then starts at 0.
    rank.FloorElo = elo < floor ? 0 : floor;
    // The tier after this one exists, because the highest tier has returned above.
    rank.NextRankElo = division == LastDivision ? (&tier + 1)->Floor : floor + DivisionWidth;
    return rank;
}

bool RankTiers::WasPromoted(int oldElo, int newElo) {
    return newElo > oldElo && GetRank(newElo).Name != GetRank(oldElo).Name;
}

bool RankTiers::WasDemoted(int oldElo, int newElo) {
    return newElo < oldElo && GetRank(newElo).Name != GetRank(oldElo).Name;
}

} // namespace Tavrin::Data
