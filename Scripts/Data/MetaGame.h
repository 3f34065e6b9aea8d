#pragma once

#include "Scripts/Data/PlayerProfile.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin::Data {

// The rule book of the economy around the battle: what a match pays, how cards level up, which cards and which deck the
// player has, card packs and the daily bonus. A rule that changes the profile saves it, and shows nothing itself.
// `names` is always the list of all the catalogue's card names.
class MetaGame {
public:
    using Names = std::vector<std::string>;

    static constexpr int MinDeckSize = 5;
    static constexpr int MaxDeckSize = 8;
    static constexpr int PackCost = 100;
    static constexpr int PackDrops = 3;
    static constexpr int WinCoins = 100;
    static constexpr int LossCoins = 40;
    static constexpr int DrawCoins = 60;
    static constexpr int WinCardXp = 25;
    static constexpr int LossCardXp = 10;
    static constexpr int DrawCardXp = 15;
    static constexpr int MaxCardLevel = PlayerProfile::CardProgress::MaxLevel;
    static constexpr int DailyAdPacks = 3;
    static constexpr int WinStreakCoinsPerWin = 10;
    static constexpr int WinStreakCap = 5;
    static constexpr int DailyBonusBase = 50;
    static constexpr int DailyBonusPerDay = 25;
    static constexpr int DailyBonusStreakCap = 7;

    static constexpr std::array<std::string_view, 6> StarterCards = {
        "Cannon Tower", "Gun Tower", "Shotgun Tower", "Scout", "Warrior", "Swarmling",
    };

    struct MatchRewards {
        int coins = 0; // With the streak bonus.
        int xp = 0;    // For each card of the deck.
        std::string summary;
    };

    // One card of an opened pack: it is either new, or gains experience.
    struct PackDrop {
        std::string cardName;
        bool isNew = false;
        int xp = 0;
        int levelBefore = 0;
        int xpBefore = 0;
        int levelAfter = 0;
        int xpAfter = 0;
        int levelsGained = 0;
    };

    static std::string Today();

    // Leaves the rating alone.
    static MatchRewards ApplyMatchResult(PlayerProfile& profile, bool won, bool draw, bool ranked);
    // Grants the coins and the experience once more, and returns the line that replaces the summary.
    static std::string DoubleMatchRewards(PlayerProfile& profile, const MatchRewards& rewards);

    static int XpForNextLevel(int level);
    // Returns the levels gained. Does not save.
    static int AddCardXp(PlayerProfile::CardProgress& progress, int amount);

    static bool IsUnlocked(const PlayerProfile& profile, std::string_view cardName);
    // Gives a profile that owns nothing the starter cards, and those that it has evidently played with.
    static void EnsureUnlocks(PlayerProfile& profile, const Names& names);
    // The stored deck, repaired into a playable one where it has to be.
    static Names GetValidDeck(PlayerProfile& profile, const Names& names);

    static int AdPacksLeftToday(const PlayerProfile& profile);
    // These two empty `drops`, and fill it again when they return true.
    static bool TryOpenPack(PlayerProfile& profile, const Names& names, std::vector<PackDrop>& drops);
    static bool TryOpenAdPack(PlayerProfile& profile, const Names& names, std::vector<PackDrop>& drops);
    // Neither charges nor saves.
    static void RollPackDrops(PlayerProfile& profile, const Names& names, std::vector<PackDrop>& drops);

    // Returns the coins paid: 0 when today's bonus has been paid already.
    static int ClaimDailyBonus(PlayerProfile& profile);

private:
    static bool ListsEqual(const Names& a, const Names& b);
};

} // namespace Tavrin::Data
