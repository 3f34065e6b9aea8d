#include "Scripts/AI/AIController.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Scripts/Core/Match/MatchTeardown.h"
#include "Tests/Game/GameTest.h"

#include <array>
#include <string_view>

namespace Tavrin::Tests {

using namespace Core;
using namespace Engine;

namespace {

// The board at the end of each map's seeded match, as the sanitized and the optimised build both play it. A change of
// the rules may change these on purpose; a change in one build alone means that the two play different games.
constexpr auto EndingBoards = std::to_array<std::uint64_t>(
    {8153063516399328645u, 12644787581868275241u, 183681528822014105u, 9629091413732971103u, 8096872466845440085u,
     18229484326298811347u, 8107937062592415885u, 6196945065304128395u});

// A 64-bit FNV-1a hash.
std::uint64_t Fingerprint(std::string_view text) {
    std::uint64_t hash = 14695981039346656037u;
    for (const char letter : text) {
        hash ^= static_cast<unsigned char>(letter);
        hash *= 1099511628211u;
    }
    return hash;
}

} // namespace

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

    // Whether the board's running counts are those of its cells.
    static bool CountsAgree() {
        const GridManager& board = Board();
        std::array<int, 3> owned{};
        int playable = 0;
        for (int x = 0; x < board.Width(); ++x) {
            for (int y = 0; y < board.Height(); ++y) {
                const Tile& tile = *board.GetTile({x, y});
                if (!tile.IsBlocked) {
                    ++owned[static_cast<std::size_t>(tile.Owner)];
                    ++playable;
                }
            }
        }
        const auto share = [&](Team team) {
            return static_cast<float>(owned[static_cast<std::size_t>(team)]) / static_cast<float>(playable) * 100;
        };
        const TerritoryShares shares = board.CalculateTerritoryPercentages();
        return shares.blue == share(Team::Blue) && shares.red == share(Team::Red) &&
               shares.neutral == share(Team::Neutral);
    }

    std::string PlayToTheEnd() {
        Player(Team::Blue).SetCardCollection(Player(Team::Red).CardCollection());
        Player(Team::Blue).Owner().Add<AI::AIController>().Configure(&Player(Team::Blue), &Referee());
        int frames = 0;
        for (; frames < 250 * 20 && !IsShown("GameOverPanel"); ++frames) {
            host.Step(App::LongestSlice);
            if (!CountsAgree()) {
                ADD_FAILURE() << "the counts left the cells after " << static_cast<float>(frames) * App::LongestSlice
                              << " s";
                break;
            }
        }
        EXPECT_EQ(Referee().CurrentState(), GameManager::GameState::GameOver);
        EXPECT_GE(frames * App::LongestSlice, 240) << "ended before overtime ran out";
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
    EXPECT_EQ(Fingerprint(first), EndingBoards[static_cast<std::size_t>(GetParam())])
        << "the match on map " << GetParam() << " ended otherwise than the one that both builds play";
    EXPECT_THAT(host.recorder.complaints, testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Maps, ComputerMatch, testing::Range(0, 8));

} // namespace Tavrin::Tests
