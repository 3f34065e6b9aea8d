#pragma once

#include "Scripts/Data/PlayerProfile.h"

#include <array>

namespace Tavrin::Data {

// Milestones that each pay once, in any order. They are judged by the best rating ever reached, so one stays claimable
// when the rating falls again.
class TrophyRoad {
public:
    struct Tier {
        int elo;
        int coins;
    };

    static constexpr std::array<Tier, 8> Tiers = {
        {{1100, 100}, {1300, 150}, {1500, 200}, {1700, 250}, {1900, 300}, {2100, 400}, {2300, 500}, {2500, 750}}};

    static bool IsClaimed(const PlayerProfile& profile, const Tier& tier);
    static bool CanClaim(const PlayerProfile& profile, const Tier& tier);
    // Returns the coins paid, if any.
    static int Claim(PlayerProfile& profile, const Tier& tier);
};

} // namespace Tavrin::Data
