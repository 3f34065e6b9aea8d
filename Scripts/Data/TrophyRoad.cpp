/*
 * Checks milestones against a profile and pays them out, saving the profile after a successful
 * claim.
 */
#include "Scripts/Data/TrophyRoad.h"

#include "Scripts/Data/ProfileService.h"

#include <algorithm>

namespace Tavrin::Data {

bool TrophyRoad::IsClaimed(const PlayerProfile& profile, const Tier& tier) {
    const auto& claimed = profile.claimedTrophies;
    // Claims are remembered by rating, not by position in the table, so giving a tier another
    // rating makes it count as unclaimed.
    return std::find(claimed.begin(), claimed.end(), tier.elo) != claimed.end();
}

bool TrophyRoad::CanClaim(const PlayerProfile& profile, const Tier& tier) {
    return !IsClaimed(profile, tier) && profile.bestElo >= tier.elo;
}

int TrophyRoad::Claim(PlayerProfile& profile, const Tier& tier) {
    if (!CanClaim(profile, tier))
        return 0;
    profile.claimedTrophies.push_back(tier.elo);
    profile.AddCoins(tier.coins);
    ProfileService::Save(profile);
    return tier.coins;
}

} // namespace Tavrin::Data
