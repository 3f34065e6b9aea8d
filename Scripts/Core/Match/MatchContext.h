#pragma once

#include "Scripts/Data/EloSystem.h"

#include <string>

namespace Tavrin::Core {

// The match that is being set up or played. It outlives scene reloads: matchmaking fills in the opponent, the arena
// the map, and the result report reads both.
class MatchContext {
public:
    // Back to an unranked match against the computer.
    static void Clear();

    static inline bool IsRanked = false;
    static inline std::string OpponentName;
    static inline int OpponentElo = Data::EloSystem::StartingRating;
    static inline bool OpponentIsBot = true;
    static inline std::string OpponentDeckCsv;
    static inline int OpponentCardLevel = 1;
    static inline std::string MatchToken; // Empty for an opponent that was generated on the device.
    static inline int MapIndex = -1;
    static inline int GridWidth = 0;
    static inline int GridHeight = 0;
};

} // namespace Tavrin::Core
