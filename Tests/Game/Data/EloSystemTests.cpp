/*
 * Checks rating changes, and the computer's skill and card level, against fixed tables that
 * include the ends of the int range.
 */
#include "Scripts/Data/EloSystem.h"

#include <gtest/gtest.h>

#include <climits>

namespace Tavrin::Data {

TEST(EloSystem, AResultMovesTheRatingByHowSurprisingItIs) {
    // An even match moves 16 points. A win against a rating 200 higher earns 24 and a loss there
    // costs 8, so the two outcomes lie 32 apart. The last three rows test the limits: 100 minus 15
    // stays at 100, and INT_MAX plus 16 stays at INT_MAX.
    const struct {
        int mine, theirs;
        float score;
        int delta, rating;
    } cases[] = {
        {1000, 1000, 1.0f, 16, 1016}, {1000, 1000, 0.0f, -16, 984},          {1000, 1000, 0.5f, 0, 1000},
        {1000, 1200, 1.0f, 24, 1024}, {1000, 1200, 0.0f, -8, 992},           {1200, 1000, 1.0f, 8, 1208},
        {100, 130, 0.0f, -15, 100},   {INT_MAX, INT_MAX, 1.0f, 16, INT_MAX}, {INT_MIN, INT_MAX, 1.0f, 32, 100},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EloSystem::Delta(c.mine, c.theirs, c.score), c.delta) << c.mine << " against " << c.theirs;
        EXPECT_EQ(EloSystem::Apply(c.mine, c.theirs, c.score), c.rating) << c.mine << " against " << c.theirs;
    }
}

TEST(EloSystem, ARatingSetsTheComputersSkillAndCardLevel) {
    EXPECT_FLOAT_EQ(EloSystem::SkillFromElo(500), 0.0f);
    EXPECT_FLOAT_EQ(EloSystem::SkillFromElo(1150), 0.5f);
    EXPECT_FLOAT_EQ(EloSystem::SkillFromElo(INT_MAX), 1.0f);
    for (const auto& [rating, level] : {std::pair{INT_MIN, 1}, {899, 1}, {1049, 1}, {1050, 2}, {2250, 10}, {5000, 10}})
        EXPECT_EQ(EloSystem::BotCardLevel(rating), level) << rating;
}

} // namespace Tavrin::Data
