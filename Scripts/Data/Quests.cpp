/*
 * Derives the day's quests from the date, counts progress towards them and pays them. `Report` and
 * `Claim` both start with `EnsureToday`, which resets the stored lists on a new day, and then work
 * out the quests from the day it returns. Progress and payment are matched to a quest by its
 * position alone, so the draw has to give the same order each time it is repeated.
 */
#include "Scripts/Data/Quests.h"

#include "Engine/Foundation/Saturating.h"
#include "Engine/Platform/Calendar.h"
#include "Scripts/Data/ProfileService.h"
#include "Scripts/Data/SubtractiveGenerator.h"

#include <fmt/core.h>

#include <algorithm>
#include <vector>

namespace Tavrin::Data {

using namespace Engine;

const std::array<Quests::Def, 6> Quests::Pool = {{
    {.id = "play", .title = "PLAY {0} MATCHES", .target = 3, .reward = 60},
    {.id = "play", .title = "PLAY {0} MATCHES", .target = 5, .reward = 120},
    {.id = "win", .title = "WIN {0} MATCH", .target = 1, .reward = 50},
    {.id = "win", .title = "WIN {0} MATCHES", .target = 2, .reward = 100},
    {.id = "ranked", .title = "FINISH {0} RANKED MATCHES", .target = 2, .reward = 80},
    {.id = "pack", .title = "OPEN {0} CARD PACK", .target = 1, .reward = 40},
}};

std::string Quests::Def::Text() const {
    // The title is known only at run time, so the format check at compile time is waived. The
    // first entry gives "PLAY 3 MATCHES".
    return fmt::format(fmt::runtime(title), target);
}

std::string Quests::Today() {
    return Calendar::DayKey();
}

std::array<Quests::Def, Quests::PerDay> Quests::TodaysQuests() {
    return QuestsOfDay(Today());
}

std::array<Quests::Def, Quests::PerDay> Quests::QuestsOfDay(const std::string& day) {
    // The key itself is the seed, 20260314 for instance, so equal days give equal quests. A key
    // that does not start with a number makes `std::stoi` throw.
    SubtractiveGenerator generator(std::stoi(day));
    std::vector<Def> candidates(Pool.begin(), Pool.end());
    std::array<Def, PerDay> quests;
    std::size_t found = 0;
    while (found < quests.size() && !candidates.empty()) {
        const auto drawn = candidates.begin() + generator.Below(static_cast<int>(candidates.size()));
        if (std::none_of(quests.begin(), quests.end(), [&](const Def& quest) { return quest.id == drawn->id; }))
            quests[found++] = *drawn;
        // Removed whether taken or not, so the loop ends after six draws at most. Once "play" with
        // target 3 is taken, "play" with target 5 is drawn in vain. The pool's four different
        // events are enough to fill three places.
        candidates.erase(drawn);
    }
    return quests;
}

std::string Quests::EnsureToday(PlayerProfile& profile) {
    std::string today = Today();
    // The sizes are checked too, because the callers index both lists without looking. Progress
    // and unclaimed rewards of an earlier day are dropped.
    if (profile.questDay != today || profile.questProgress.size() != PerDay || profile.questClaimed.size() != PerDay) {
        profile.questDay = today;
        profile.questProgress.assign(PerDay, 0);
        profile.questClaimed.assign(PerDay, 0);
    }
    return today;
}

// Progress stops at the target: 2 of 3 plus 5 gives 3. An event that none of today's quests count
// changes no progress.
void Quests::Report(PlayerProfile& profile, std::string_view eventId, int amount) {
    const auto quests = QuestsOfDay(EnsureToday(profile));
    for (int i = 0; i < PerDay; ++i) {
        if (quests[i].id == eventId)
            profile.questProgress[i] = std::min(quests[i].target, SaturatingAdd(profile.questProgress[i], amount));
    }
}

int Quests::Claim(PlayerProfile& profile, int index) {
    const std::string day = EnsureToday(profile);
    if (index < 0 || index >= PerDay)
        return 0;
    // A copy, because the array it comes from is gone after this line.
    const Def quest = QuestsOfDay(day)[index];
    if (profile.questClaimed[index] != 0 || profile.questProgress[index] < quest.target)
        return 0;
    // Marked as paid before the save, so that the mark and the coins are stored together and a
    // second claim returns 0.
    profile.questClaimed[index] = 1;
    profile.AddCoins(quest.reward);
    ProfileService::Save(profile);
    return quest.reward;
}

} // namespace Tavrin::Data
