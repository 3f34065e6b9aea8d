/*
 * Puts every field of the match context back to its declared default, so the two lists must be
 * kept in step.
 */
#include "Scripts/Core/Match/MatchContext.h"

namespace Tavrin::Core {

void MatchContext::Clear() {
    IsRanked = false;
    OpponentName.clear();
    OpponentElo = Data::EloSystem::StartingRating;
    OpponentIsBot = true;
    OpponentDeckCsv.clear();
    OpponentCardLevel = 1;
    MatchToken.clear();
    MapIndex = -1;
    GridWidth = 0;
    GridHeight = 0;
}

} // namespace Tavrin::Core
