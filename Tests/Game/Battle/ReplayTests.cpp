#include "Scripts/AI/AIController.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Match/MatchTeardown.h"
#include "Tests/Game/GameTest.h"

namespace Tavrin::Tests {

using namespace Core;
using namespace Engine;

class ComputerMatch : public GameTest, public testing::WithParamInterface<int> {
protected:
    // Starts the app anew, straight into a match.
    void LaunchWith(std::uint64_t seed) {
        host.Stop();
        host.seed = seed;
        MatchTeardown::SkipMenuOnce = true;
        Launch();
    }

    // One letter for each cell.
    static std::string Picture() {
        std::string picture;
        for (const Tile* tile : Board().GetTilesInRadius({0, 0}, 50))
            picture += tile->IsBlocked ? '#' : TeamExtensions::GetName(tile->Owner).front();
        return picture;
    }

    std::string PlayToTheEnd() {
        Player(Team::Blue).SetCardCollection(Player(Team::Red).CardCollection());
        Player(Team::Blue).Owner().Add<AI::AIController>().Configure(&Player(Team::Blue), &Referee());
        for (int second = 0; second < 250 && !IsShown("GameOverPanel"); ++second) {
            for (int frame = 0; frame < 20; ++frame)
                host.Step(App::LongestFrame);
            const std::string picture = Picture();
            const auto count = [&](char kind) {
                return static_cast<float>(std::count(picture.begin(), picture.end(), kind));
            };
            const TerritoryShares shares = Board().CalculateTerritoryPercentages();
            EXPECT_FLOAT_EQ(shares.blue, count('B') / (1000 - count('#')) * 100);
            EXPECT_FLOAT_EQ(shares.red, count('R') / (1000 - count('#')) * 100);
            EXPECT_FLOAT_EQ(shares.neutral, count('N') / (1000 - count('#')) * 100);
        }
        EXPECT_EQ(Referee().CurrentState(), GameManager::GameState::GameOver);
        EXPECT_LT(Referee().Territory()->NeutralPercentage(), 60);
        return Picture();
    }
};

TEST_P(ComputerMatch, RunsToItsEndWithHonestCountsAndReplaysFromItsSeed) {
    // The map is the first thing that a start draws.
    const auto mapOf = [](std::uint64_t seed) {
        const Random source(seed);
        return Random::Range(0, 8);
    };
    std::uint64_t seed = 0;
    while (mapOf(seed) != GetParam())
        ++seed;

    LaunchWith(seed);
    ASSERT_EQ(MatchContext::MapIndex, GetParam());
    const std::string first = PlayToTheEnd();
    Profile() = {};
    LaunchWith(seed);
    EXPECT_EQ(PlayToTheEnd(), first);
    EXPECT_THAT(host.recorder.complaints, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Maps, ComputerMatch, testing::Range(0, 8));

} // namespace Tavrin::Tests
