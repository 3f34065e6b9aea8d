/*
 * Turns two ratings and a score into a rating change, and a rating into a bot's skill and card
 * level. Sums and differences of ratings are taken in 64 bits, so extreme values cannot overflow
 * before they are clamped.
 */
#include "Scripts/Data/EloSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace Tavrin::Data {
namespace {

// The lead at which a player is expected to win ten times as often as to lose.
constexpr float TenfoldLead = 400.0f;

constexpr float WeakestSkillRating = 700.0f;
constexpr float SkillRatingSpan = 900.0f;

constexpr std::int64_t FirstLevelRating = 900;
constexpr std::int64_t RatingPerLevel = 150;
constexpr std::int64_t MostExtraLevels = 9;

} // namespace

float EloSystem::ExpectedScore(int myElo, int opponentElo) {
    const auto lead = static_cast<float>(std::int64_t{opponentElo} - myElo);
    // Equal ratings give 0.5; 1000 against 1400 gives 1 / (1 + 10), about 0.09.
    return 1.0f / (1.0f + std::pow(10.0f, lead / TenfoldLead));
}

int EloSystem::Delta(int myElo, int opponentElo, float score) {
    return static_cast<int>(std::nearbyint(KFactor * (score - ExpectedScore(myElo, opponentElo))));
}

int EloSystem::Apply(int myElo, int opponentElo, float score) {
    const std::int64_t rating = std::int64_t{myElo} + Delta(myElo, opponentElo, score);
    return static_cast<int>(std::clamp<std::int64_t>(rating, MinRating, std::numeric_limits<int>::max()));
}

float EloSystem::SkillFromElo(int elo) {
    // 700 and below gives 0, 1150 gives 0.5, and 1600 and above gives 1.
    return std::clamp((static_cast<float>(elo) - WeakestSkillRating) / SkillRatingSpan, 0.0f, 1.0f);
}

int EloSystem::BotCardLevel(int elo) {
    // The division drops the remainder: 1199 gives 1 extra level, 1200 gives 2, and from 2250 on
    // it stays at 9.
    const std::int64_t extraLevels = (elo - FirstLevelRating) / RatingPerLevel;
    return 1 + static_cast<int>(std::clamp<std::int64_t>(extraLevels, 0, MostExtraLevels));
}

} // namespace Tavrin::Data
