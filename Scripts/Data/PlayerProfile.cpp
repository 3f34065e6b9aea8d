/*
 * Keeps the player's counters and card progress within usable ranges and names the stored fields.
 * Play adds to the counters with saturating arithmetic, so they stop at the limit of an int
 * instead of wrapping. Data read from outside goes through `Repair` before the rules see it, which
 * lets them rely on valid levels and lists of bounded length.
 */
#include "Scripts/Data/PlayerProfile.h"

#include "Engine/Foundation/Saturating.h"

#include <algorithm>

namespace Tavrin::Data {

using namespace Engine;

namespace {

// Far more than play can produce, and few enough for the rules to search their lists one entry after another.
constexpr std::size_t LongestList = 1000;

// Takes the smaller of the two lengths, so a short list is never padded; a long one loses entries
// from its end.
template <class... Lists>
void CutShort(Lists&... lists) {
    (lists.resize(std::min(lists.size(), LongestList)), ...);
}

} // namespace

// The quoted names are the keys in the stored text and have to stay the same even if a member is
// renamed.
void PlayerProfile::CardProgress::Describe(JsonFields& field) {
    field("cardName", cardName);
    field("level", level);
    field("experience", experience);
}

PlayerProfile::CardProgress& PlayerProfile::GetOrCreateCardProgress(std::string_view cardName) {
    for (CardProgress& progress : cardProgress) {
        if (progress.cardName == cardName)
            return progress;
    }
    // Adding an entry can move the others in memory, which is why earlier references go bad here.
    cardProgress.push_back({.cardName = std::string(cardName)});
    return cardProgress.back();
}

// `rankChange` is a size, not a signed change: a loss of 16 takes 1000 to 984, and a loss never
// leaves the rank below 0.
void PlayerProfile::RecordResult(bool won, int rankChange) {
    gamesPlayed = SaturatingAdd(gamesPlayed, 1);
    if (won) {
        wins = SaturatingAdd(wins, 1);
        rank = SaturatingAdd(rank, rankChange);
    } else {
        losses = SaturatingAdd(losses, 1);
        rank = std::max(0, SaturatingSubtract(rank, rankChange));
    }
}

void PlayerProfile::RecordDraw() {
    gamesPlayed = SaturatingAdd(gamesPlayed, 1);
    draws = SaturatingAdd(draws, 1);
}

// Draws count as games, so one win and one draw give 50. The casts come before the division, as
// whole numbers would turn 3 / 4 into 0 instead of 75.
float WinPercentage(int wins, int gamesPlayed) {
    return gamesPlayed == 0 ? 0.0f : static_cast<float>(wins) / static_cast<float>(gamesPlayed) * 100.0f;
}

float PlayerProfile::WinRate() const {
    return WinPercentage(wins, gamesPlayed);
}

void PlayerProfile::AddCoins(int amount) {
    coins = SaturatingAdd(coins, amount);
}

void PlayerProfile::Repair() {
    CutShort(cardProgress, deck, unlockedCards, questProgress, questClaimed, claimedTrophies);
    // Goes through pointers so that the members themselves are corrected, not copies of them.
    for (int* count : {&gamesPlayed, &wins, &losses, &draws, &winStreak, &adPacksUsed, &loginStreak})
        *count = std::max(*count, 0);
    for (CardProgress& progress : cardProgress) {
        // Experience needs no upper limit here: the next `AddCardXp` turns any excess into levels
        // or cuts it at the highest level.
        progress.level = std::clamp(progress.level, 1, CardProgress::MaxLevel);
        progress.experience = std::max(progress.experience, 0);
    }
}

void PlayerProfile::Describe(JsonFields& field) {
    field("rank", rank);
    field("gamesPlayed", gamesPlayed);
    field("wins", wins);
    field("losses", losses);
    field("draws", draws);
    field("preferredColorHex", preferredColorHex);
    field("cardProgress", cardProgress);
    field("coins", coins);
    field("deck", deck);
    field("unlockedCards", unlockedCards);
    field("displayName", displayName);
    field("tutorialDone", tutorialDone);
    field("winStreak", winStreak);
    field("adPackDay", adPackDay);
    field("adPacksUsed", adPacksUsed);
    field("lastLoginDay", lastLoginDay);
    field("loginStreak", loginStreak);
    field("questDay", questDay);
    field("questProgress", questProgress);
    field("questClaimed", questClaimed);
    field("bestElo", bestElo);
    field("claimedTrophies", claimedTrophies);
}

} // namespace Tavrin::Data
