#pragma once

#include "Scripts/Data/PlayerProfile.h"

#include <array>
#include <string>
#include <string_view>

namespace Tavrin::Data {

// The three daily quests. The local date alone decides which they are, so the profile stores only their progress, by
// index. Nothing runs at midnight: the first use on a new day starts that day's quests.
class Quests {
public:
    static constexpr int PerDay = 3;

    struct Def {
        std::string_view id;    // The event that advances it.
        std::string_view title; // With "{0}" for the target.
        int target = 0;
        int reward = 0; // Coins.

        // The title with the target filled in.
        std::string Text() const;
    };

    // Reordering this would change the meaning of stored progress.
    static const std::array<Def, 6> Pool;

    static std::string Today();
    // No two of them count the same event.
    static std::array<Def, PerDay> TodaysQuests();
    // The quests of the day with the key "yyyyMMdd".
    static std::array<Def, PerDay> QuestsOfDay(const std::string& day);

    // Afterwards the profile has an entry for each of today's quests, and the day they are of is returned. These two
    // do not save.
    static std::string EnsureToday(PlayerProfile& profile);
    static void Report(PlayerProfile& profile, std::string_view eventId, int amount);

    // Returns the coins paid: 0 unless the quest is complete and unpaid.
    static int Claim(PlayerProfile& profile, int index);
};

} // namespace Tavrin::Data
