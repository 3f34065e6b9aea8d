/*
 * Turns matches, packs and daily logins into coins, card experience and unlocks, written straight
 * into the profile passed in. The paying rules follow a similar path: check what may be paid,
 * change the profile, then hand it to `ProfileService::Save`, so that a reward and its bookkeeping
 * are stored together. Lists of cards go through `FillUp`, which keeps the order and drops names
 * that are unknown or already there. Unlocks have to be in place before a deck is built or a pack
 * is rolled.
 */
#include "Scripts/Data/MetaGame.h"

#include "Engine/Foundation/Random.h"
#include "Engine/Foundation/Saturating.h"
#include "Engine/Platform/Calendar.h"
#include "Scripts/Data/ProfileService.h"
#include "Scripts/Data/Quests.h"

#include <fmt/core.h>

#include <algorithm>

namespace Tavrin::Data {

using namespace Engine;

namespace {

constexpr int XpPerLevel = 50;
constexpr int ShortestPaidStreak = 2;
constexpr int LeastDropXp = 20;
constexpr int MostDropXp = 50;

bool Contains(const MetaGame::Names& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Appends the candidates that `list` lacks and `allowed` has, until the list has `size` entries.
void FillUp(MetaGame::Names& list, std::size_t size, const MetaGame::Names& candidates,
            const MetaGame::Names& allowed) {
    // A list that already has `size` entries or more stays as it is. The list itself is searched
    // too, so a name that the candidates repeat is added once.
    for (const std::string& name : candidates) {
        if (list.size() < size && Contains(allowed, name) && !Contains(list, name))
            list.push_back(name);
    }
}

// The streak includes the win just recorded: one win pays nothing, two pay 2 * 10 = 20, and from
// five on the bonus stays at 50.
int StreakBonus(int winStreak) {
    if (winStreak < ShortestPaidStreak)
        return 0;
    return std::min(winStreak, MetaGame::WinStreakCap) * MetaGame::WinStreakCoinsPerWin;
}

// Returns the levels that the deck's cards gained between them.
int Grant(PlayerProfile& profile, const MetaGame::MatchRewards& rewards) {
    profile.AddCoins(rewards.coins);
    // A card without progress gets its entry in this loop and starts at level 1.
    int levelsGained = 0;
    for (const std::string& name : profile.deck)
        levelsGained += MetaGame::AddCardXp(profile.GetOrCreateCardProgress(name), rewards.xp);
    return levelsGained;
}

std::string RewardText(int coins, int xp) {
    return fmt::format("+{} COINS   ·   +{} XP PER CARD", coins, xp);
}

std::string LevelUpText(int levelsGained) {
    if (levelsGained == 0)
        return "";
    return fmt::format("   ·   {} LEVEL UP{}!", levelsGained, levelsGained == 1 ? "" : "S");
}

// The stored count belongs to `adPackDay`, so on any other day it is ignored and the full
// allowance is left.
int AdPacksLeftOn(const PlayerProfile& profile, const std::string& day) {
    if (profile.adPackDay != day)
        return MetaGame::DailyAdPacks;
    return std::max(0, SaturatingSubtract(MetaGame::DailyAdPacks, profile.adPacksUsed));
}

// Call this after the pack has been charged: the save here is the one that stores the charge
// together with the drops.
void OpenPack(PlayerProfile& profile, const MetaGame::Names& names, std::vector<MetaGame::PackDrop>& drops) {
    Quests::Report(profile, "pack", 1);
    MetaGame::RollPackDrops(profile, names, drops);
    ProfileService::Save(profile);
}

} // namespace

std::string MetaGame::Today() {
    return Calendar::DayKey();
}

// Everything the match changes goes into one save. A third win in a row pays 100 + 30 = 130 coins,
// and 25 experience to each card of the deck.
MetaGame::MatchRewards MetaGame::ApplyMatchResult(PlayerProfile& profile, bool won, bool draw, bool ranked) {
    // A draw outweighs `won`, so it can neither count for the win quest nor earn a streak bonus.
    won = won && !draw;
    Quests::Report(profile, "play", 1);
    if (won)
        Quests::Report(profile, "win", 1);
    if (ranked)
        Quests::Report(profile, "ranked", 1);

    MatchRewards rewards{.coins = DrawCoins, .xp = DrawCardXp};
    if (draw) {
        profile.RecordDraw();
    } else {
        // A change of 0 counts the game without moving the rank. Draws do not come this way, so
        // they neither extend nor end a win streak.
        profile.RecordResult(won, 0);
        profile.winStreak = won ? SaturatingAdd(profile.winStreak, 1) : 0;
        rewards = {.coins = won ? WinCoins : LossCoins, .xp = won ? WinCardXp : LossCardXp};
    }
    // Needs the streak as updated above; with the old value the second win in a row would pay
    // nothing.
    const int bonus = won ? StreakBonus(profile.winStreak) : 0;
    rewards.coins += bonus;

    const int levelsGained = Grant(profile, rewards);
    ProfileService::Save(profile);

    rewards.summary = RewardText(rewards.coins, rewards.xp);
    if (bonus > 0)
        rewards.summary += fmt::format("\n{} WIN STREAK  +{}", profile.winStreak, bonus);
    rewards.summary += LevelUpText(levelsGained);
    return rewards;
}

// Counts no match, quest or streak again. `rewards.coins` already holds the streak bonus, so 130
// coins are granted once more and shown as 260, while the level-ups shown are those of this second
// grant alone.
std::string MetaGame::DoubleMatchRewards(PlayerProfile& profile, const MatchRewards& rewards) {
    const int levelsGained = Grant(profile, rewards);
    ProfileService::Save(profile);
    const std::string doubled = RewardText(SaturatingMultiply(2, rewards.coins), SaturatingMultiply(2, rewards.xp));
    return "DOUBLED!  " + doubled + LevelUpText(levelsGained);
}

// Level 1 takes 50 experience and level 9 takes 450, each counted from the start of that level.
int MetaGame::XpForNextLevel(int level) {
    return SaturatingMultiply(XpPerLevel, level);
}

// One gain can cross several levels, and what is left over carries on. At level 1 with 40, a gain
// of 70 makes 110: 50 pay for level 2, and the remaining 60 fall short of the next 100.
int MetaGame::AddCardXp(PlayerProfile::CardProgress& progress, int amount) {
    const int levelBefore = progress.level;
    progress.experience = SaturatingAdd(progress.experience, amount);
    while (progress.level < MaxCardLevel && progress.experience >= XpForNextLevel(progress.level)) {
        progress.experience -= XpForNextLevel(progress.level);
        ++progress.level;
    }
    // At the highest level experience still gathers, but stops at 50 * 10 - 1 = 499, so it never
    // reaches a full level.
    if (progress.level >= MaxCardLevel)
        progress.experience = std::min(progress.experience, XpForNextLevel(MaxCardLevel) - 1);
    return progress.level - levelBefore;
}

bool MetaGame::IsUnlocked(const PlayerProfile& profile, std::string_view cardName) {
    return Contains(profile.unlockedCards, cardName);
}

// Acts only while the unlock list is empty, so cards are never taken away or added to an existing
// collection.
void MetaGame::EnsureUnlocks(PlayerProfile& profile, const Names& names) {
    if (!profile.unlockedCards.empty())
        return;
    Names earned(StarterCards.begin(), StarterCards.end());
    earned.insert(earned.end(), profile.deck.begin(), profile.deck.end());
    for (const auto& progress : profile.cardProgress) {
        if (progress.level > 1)
            earned.push_back(progress.cardName);
    }
    // The starters come first and may reappear in the deck or the progress; `FillUp` keeps the
    // first mention and leaves out names that the catalogue lacks.
    FillUp(profile.unlockedCards, names.size(), earned, names);
    ProfileService::Save(profile);
}

// Keeps the stored cards that are still owned, in their order and up to eight, then tops up to
// five from the owned cards. With three usable cards stored, the first two other owned ones join
// them.
MetaGame::Names MetaGame::GetValidDeck(PlayerProfile& profile, const Names& names) {
    EnsureUnlocks(profile, names);
    Names owned;
    FillUp(owned, names.size(), profile.unlockedCards, names);

    Names deck;
    FillUp(deck, MaxDeckSize, profile.deck, owned);
    FillUp(deck, MinDeckSize, owned, names);
    // Last resort when fewer than five cards are owned: the deck then takes cards that are not
    // unlocked.
    FillUp(deck, MinDeckSize, names, names);
    if (!ListsEqual(deck, profile.deck)) {
        profile.deck = deck;
        ProfileService::Save(profile);
    }
    return deck;
}

bool MetaGame::ListsEqual(const Names& a, const Names& b) {
    return a == b;
}

int MetaGame::AdPacksLeftToday(const PlayerProfile& profile) {
    return AdPacksLeftOn(profile, Today());
}

bool MetaGame::TryOpenPack(PlayerProfile& profile, const Names& names, std::vector<PackDrop>& drops) {
    drops.clear();
    if (profile.coins < PackCost || names.empty())
        return false;
    // Has to come before the roll. A new card would make the unlock list non-empty, and the
    // starter cards would then never be given.
    EnsureUnlocks(profile, names);
    profile.coins -= PackCost;
    OpenPack(profile, names, drops);
    return true;
}

bool MetaGame::TryOpenAdPack(PlayerProfile& profile, const Names& names, std::vector<PackDrop>& drops) {
    drops.clear();
    // Read once, so that the check and the stored day agree even if midnight passes in between.
    const std::string today = Today();
    if (AdPacksLeftOn(profile, today) <= 0 || names.empty())
        return false;
    EnsureUnlocks(profile, names);
    // Must precede the change of `adPackDay`, which tells whether the old count is today's.
    profile.adPacksUsed = profile.adPackDay == today ? SaturatingAdd(profile.adPacksUsed, 1) : 1;
    profile.adPackDay = today;
    OpenPack(profile, names, drops);
    return true;
}

// Cards are drawn with repetition: one that is new in the first drop can come again in the same
// pack and then gains experience.
void MetaGame::RollPackDrops(PlayerProfile& profile, const Names& names, std::vector<PackDrop>& drops) {
    for (int i = 0; i < PackDrops && !names.empty(); ++i) {
        const std::string& name = names[Random::Index(names.size())];
        auto& progress = profile.GetOrCreateCardProgress(name);
        // The state before the drop is copied now, because `AddCardXp` changes `progress` in
        // place.
        PackDrop drop{.cardName = name, .levelBefore = progress.level, .xpBefore = progress.experience};
        if (IsUnlocked(profile, name)) {
            drop.xp = Random::Range(LeastDropXp, MostDropXp + 1);
            drop.levelsGained = AddCardXp(progress, drop.xp);
        } else {
            drop.isNew = true;
            profile.unlockedCards.push_back(name);
        }
        drop.levelAfter = progress.level;
        drop.xpAfter = progress.experience;
        drops.push_back(std::move(drop));
    }
}

int MetaGame::ClaimDailyBonus(PlayerProfile& profile) {
    const std::chrono::sys_days day = Calendar::Today();
    const std::string today = Calendar::DayKey(day);
    if (profile.lastLoginDay == today)
        return 0;
    // Calendar arithmetic, not arithmetic on the key, so the day before 20260301 is 20260228. This
    // has to be read before `lastLoginDay` is overwritten.
    const bool cameYesterday = profile.lastLoginDay == Calendar::DayKey(day - std::chrono::days(1));
    profile.loginStreak = cameYesterday ? SaturatingAdd(profile.loginStreak, 1) : 1;
    profile.lastLoginDay = today;

    // The first day pays 50, the third in a row 50 + 25 * 2 = 100, and from the seventh on it
    // stays at 200.
    const int bonus = DailyBonusBase + DailyBonusPerDay * (std::min(profile.loginStreak, DailyBonusStreakCap) - 1);
    profile.AddCoins(bonus);
    ProfileService::Save(profile);
    return bonus;
}

} // namespace Tavrin::Data
