/*
 * Checks the rules of the board: how cells map to the world, who may build where, how territory is
 * counted, and how walls and pooled objects are made. Most cases run on the bare board of the
 * fixture, 25 by 40 cells of one unit centred on the origin. Blue starts with rows 0 to 4 and Red
 * with rows 35 to 39, which is 125 cells a side and 750 neutral ones, and the expected shares are
 * worked out from these numbers. Counts follow the clock, so a test either lets the host run or
 * asks for a recount before it reads them.
 */
#include "Engine/Scene/Time.h"
#include "Scripts/Bootstrap/MapLibrary.h"
#include "Scripts/Core/Board/SimplePool.h"
#include "Scripts/Core/Board/TeamVisuals.h"
#include "Scripts/Core/Match/MatchContext.h"
#include "Tests/Game/Battle/BattleTest.h"

#include <fmt/core.h>

#include <map>
#include <set>
#include <tuple>

namespace Tavrin::Tests {

using namespace Bootstrap;
using namespace Core;
using namespace Engine;
using testing::ElementsAre;

using Board = BattleTest;

TEST(Teams, NeutralIsNobodysEnemyOrAllyAndGetsGrey) {
    using T = TeamExtensions;
    // A value that names no side: it has no opposite and gets grey, yet it still counts as an
    // enemy of Blue, since enemies are two different sides of which neither is Neutral.
    const Team unknown = static_cast<Team>(7);
    const Color grey{0.5f, 0.5f, 0.5f, 1};
    EXPECT_EQ(T::GetOpposite(Team::Neutral), Team::Neutral);
    EXPECT_EQ(T::GetOpposite(T::GetOpposite(Team::Blue)), Team::Blue);
    EXPECT_EQ(T::GetOpposite(unknown), Team::Neutral);

    using Relation = std::tuple<Team, Team, bool, bool>; // Two sides, then whether they are enemies and allies.
    const std::initializer_list<Relation> relations{
        {Team::Blue, Team::Red, true, false},         {Team::Red, Team::Blue, true, false},
        {Team::Blue, Team::Blue, false, true},        {Team::Red, Team::Red, false, true},
        {Team::Neutral, Team::Red, false, false},     {Team::Red, Team::Neutral, false, false},
        {Team::Neutral, Team::Neutral, false, false}, {unknown, Team::Blue, true, false}};
    for (const auto& [team, other, enemy, ally] : relations) {
        EXPECT_EQ(T::IsEnemyOf(team, other), enemy) << int(team) << " against " << int(other);
        EXPECT_EQ(T::IsAllyOf(team, other), ally) << int(team) << " with " << int(other);
    }

    EXPECT_EQ(TeamVisuals::GetUnitColor(Team::Red), TeamVisuals::RedUnit);
    EXPECT_EQ(TeamVisuals::GetUnitColor(Team::Neutral), grey);
    EXPECT_EQ(TeamVisuals::GetTileColor(Team::Blue), TeamVisuals::BlueTile);
    EXPECT_EQ(TeamVisuals::GetTileColor(Team::Neutral), TeamVisuals::NeutralTile);
    EXPECT_EQ(T::GetColor(unknown, TeamVisuals::BlueTile, TeamVisuals::RedTile), grey);
}

// A cell holds its lower edge but not its upper one: x = -12.5 is column 0, while x = 12.5 is
// already off the board. The point at -12.6 guards the rounding, because cutting -0.1 towards zero
// instead of rounding down would put it in column 0.
TEST_F(Board, CellsAndWorldPositionsMeetAtTheEdges) {
    EXPECT_EQ(board->WorldToGridPosition({-12.5f, -20}), Cell(0, 0));
    EXPECT_EQ(board->WorldToGridPosition({12.49f, 19.99f}), Cell(24, 39));
    EXPECT_EQ(board->GetTileAt({12.5f, 0}), nullptr);
    EXPECT_EQ(board->GetTileAt({-12.6f, 0}), nullptr);
    EXPECT_EQ(board->GridToWorldPosition({0, 0}), Vec2(-12, -19.5f));
    const auto cellsOf = [](const std::vector<const Tile*>& tiles) {
        std::vector<Cell> cells;
        cells.reserve(tiles.size());
        for (const Tile* tile : tiles)
            cells.push_back(tile->GridPosition);
        return cells;
    };
    // The diagonal cell is 1.41 away, so a radius of 1.5 takes it and a radius of 1 does not; a
    // cell at exactly the radius is taken. The order is part of the check: column by column,
    // upwards in each.
    EXPECT_THAT(cellsOf(board->GetTilesInRadius({0, 0}, 1.5f)),
                ElementsAre(Cell(0, 0), Cell(0, 1), Cell(1, 0), Cell(1, 1)));
    EXPECT_THAT(cellsOf(board->GetTilesInRadius({0, 0}, 1)), ElementsAre(Cell(0, 0), Cell(0, 1), Cell(1, 0)));
    EXPECT_EQ(board->GetNeighbors({0, 0}, true).back()->GridPosition, Cell(1, 1));
}

// The side walls cover y from -22 to 22, past the board's ends at -20 and 20, while the top wall
// is only as wide as the board. The corners are therefore closed by the side walls, and the walls'
// inner faces lie exactly on the board's edge.
TEST_F(Board, TheBorderWallsCloseTheBoardFromOutsideCornersIncluded) {
    std::vector<Shape> walls;
    for (const char* name : {"Wall_Left", "Wall_Right", "Wall_Bottom", "Wall_Top"})
        walls.push_back(Scene::FindRoot(name)->Get<Collider>()->WorldShape());
    EXPECT_EQ(walls[0].centre, Vec2(-13.5f, 0));
    EXPECT_EQ(walls[0].halfSize, Vec2(1, 22));
    EXPECT_EQ(walls[3].centre, Vec2(0, 21));
    EXPECT_EQ(walls[3].halfSize, Vec2(12.5f, 1));

    const auto walled = [&](Vec2 point) {
        return std::count_if(walls.begin(), walls.end(), [&](const Shape& wall) { return wall.Overlaps({point}); });
    };
    for (const Vec2& outside : {Vec2{-12.6f, -20.1f}, {12.6f, 20.1f}, {0, -21.9f}, {13.9f, 5}, {-12.6f, 20.1f}})
        EXPECT_GE(walled(outside), 1) << outside.x << ", " << outside.y;
    for (const Vec2& inside : {Vec2{-12.4f, -19.9f}, {12.4f, 19.9f}, {0, 0}})
        EXPECT_EQ(walled(inside), 0) << inside.x << ", " << inside.y;
}

TEST_F(Board, AFootprintNeedsFreeGroundOfItsOwnSide) {
    SceneObject& unit = Scene::Create("Unit");
    board->SetTileBlocked({10, 1});
    ASSERT_TRUE(board->PlaceUnit(unit, {5, 0}, {2, 2}, Team::Blue));
    // Each cell fails for a reason of its own: column 25 is off the board, row 5 is still neutral,
    // (10, 1) is blocked, (6, 1) is under the placed unit, and row 36 belongs to Red.
    for (const Cell& cell : {Cell{24, 0}, {0, 4}, {9, 0}, {6, 1}, {0, 36}})
        EXPECT_FALSE(board->CanPlaceUnit(cell, {2, 2}, Team::Blue)) << cell.x << ", " << cell.y;
    EXPECT_TRUE(board->CanPlaceUnit({0, 3}, {2, 2}, Team::Blue));
    // A footprint with no width covers no cell, so nothing can refuse it, even off the board.
    EXPECT_TRUE(board->CanPlaceUnit({-9, 20}, {0, 3}, Team::Blue));
    EXPECT_FALSE(board->CanPlaceUnit({0, 0}, {1, 1}, Team::Red));
    // With these two cells Blue owns all four under (0, 4), which was refused above.
    board->SetTileOwner({0, 5}, Team::Blue);
    board->SetTileOwner({1, 5}, Team::Blue);
    EXPECT_TRUE(board->CanPlaceUnit({0, 4}, {2, 2}, Team::Blue));

    const auto colorAt = [&](Cell cell) { return board->GetTile(cell)->VisualSpriteRenderer->color; };
    // Only ground where the side could build is lightened: the occupied cell, the wall and Red's
    // ground keep their colours.
    board->SetPlacementHighlight(Team::Blue);
    EXPECT_NEAR(colorAt({0, 0}).r, 0.506f, 1e-4f);
    EXPECT_EQ(colorAt({5, 0}), TeamVisuals::BlueTile);
    EXPECT_EQ(colorAt({10, 1}), TeamVisuals::WallTile);
    EXPECT_EQ(colorAt({0, 36}), TeamVisuals::RedTile);
    board->SetPlacementHighlight(Team::Neutral);
    EXPECT_EQ(colorAt({0, 0}), TeamVisuals::BlueTile) << "no side is lightened once the choice is over";

    // Nothing tells the board that the unit has gone; its cells are free again once it is
    // destroyed and a frame has run.
    unit.Destroy();
    host.Step();
    EXPECT_TRUE(board->CanPlaceUnit({6, 1}, {2, 2}, Team::Blue));
}

// The 20 walls leave both the neutral ground and the total, so 730 of 980 cells are neutral. Red
// keeps its 125, because giving it a blocked cell has no effect.
TEST_F(Board, WallsLeaveTheSharesAndAreNeverPainted) {
    for (int x = 0; x < 20; ++x) {
        board->SetTileBlocked({x, 20});
        board->SetTileOwner({x, 20}, Team::Red);
    }
    const TerritoryShares shares = board->CalculateTerritoryPercentages();
    EXPECT_FLOAT_EQ(shares.red, 125.0f / 980 * 100);
    EXPECT_FLOAT_EQ(shares.neutral, 730.0f / 980 * 100);
}

// The first of each stays in charge, and the newcomer's object is gone after one frame.
TEST_F(Board, ASecondBoardOrCounterRemovesItself) {
    Scene::Create("Second").Add<GridManager>();
    Scene::Create("Second").Add<TerritorySystem>();
    host.Step();
    EXPECT_FALSE(IsShown("Second"));
    EXPECT_EQ(GridManager::Instance(), board.Get());
    EXPECT_THAT(host.recorder.complaints, ElementsAre("Duplicate GridManager detected, destroying.",
                                                      "Duplicate TerritorySystem detected, destroying."));
}

TEST_F(Board, DominanceIsAnnouncedOnceEachTimeASideReachesIt) {
    int changes = 0;
    std::vector<Team> announced;
    territory->OnTerritoryChanged.Subscribe([&](float, float, float) { ++changes; });
    territory->OnTerritoryDominance.Subscribe([&](Team team) { announced.push_back(team); });
    // Shares row 0 between the sides, then runs long enough for the periodic recount to see it.
    const auto giveRed = [&](int cells) {
        for (int x = 0; x < 25; ++x)
            board->SetTileOwner({x, 0}, x < cells ? Team::Red : Team::Blue);
        host.RunFor(0.55f);
    };

    host.RunFor(2);
    // Two seconds hold several recounts, but only the first one finds shares that differ from the
    // last.
    EXPECT_EQ(changes, 1);
    // A radius of 50 from the corner reaches the whole board, whose far corner is 45.8 cells away.
    territory->ConvertTerritory({0, 0}, 50, Team::Blue);
    giveRed(10);
    EXPECT_THAT(announced, ElementsAre(Team::Blue));
    // With 10 red cells Blue holds 99%, which is dominance; with 11 it holds 98.9%, which is not.
    // Falling below the limit is what lets the next rise be announced again.
    giveRed(11);
    giveRed(10);
    EXPECT_THAT(announced, ElementsAre(Team::Blue, Team::Blue));

    // Dominance is looked at only when the shares have moved.
    territory->ResetDominanceLatch();
    territory->ForceUpdate();
    host.RunFor(1);
    EXPECT_EQ(announced.size(), 2u);
}

TEST_F(Board, ClaimingAroundAUnitTakesOnlyNeutralGroundAndIsCountedAtOnce) {
    host.Step();
    // Neutral means a tie here, not the largest share: Red leads below with 13.4% against 74.1% of
    // neutral ground.
    EXPECT_EQ(territory->GetLeadingTeam(), Team::Neutral);
    EXPECT_EQ(territory->GetNormalizedControl(Team::Blue), 0.5f);

    // The claim reaches two cells. Of those in reach, 5 in row 5, 3 in row 6 and 1 in row 7 are
    // neutral, so Red goes from 125 to 134; row 4 stays Blue's, and (13, 7) is 2.24 away. No frame
    // runs before the shares are read.
    territory->ExpandTerritoryAroundUnit({12, 5}, Team::Red);
    EXPECT_EQ(board->GetTile({12, 4})->Owner, Team::Blue);
    EXPECT_EQ(board->GetTile({12, 7})->Owner, Team::Red);
    EXPECT_EQ(board->GetTile({13, 7})->Owner, Team::Neutral);
    EXPECT_EQ(territory->GetLeadingTeam(), Team::Red);
    EXPECT_NEAR(territory->GetTerritoryDifference(), 0.9f, 1e-5f);
    // Control leaves neutral ground out: 125 + 134 = 259. Asked for Neutral, it gives Red's part.
    EXPECT_FLOAT_EQ(territory->GetNormalizedControl(Team::Blue), 125.0f / 259);
    EXPECT_FLOAT_EQ(territory->GetNormalizedControl(Team::Neutral), 134.0f / 259);
    EXPECT_NEAR(territory->GetTeamPercentage(Team::Neutral), 74.1f, 1e-4f);

    // Frozen time stops the periodic recount, not a requested one.
    Time::SetScale(0);
    board->SetTileOwner({0, 20}, Team::Blue);
    host.RunFor(2);
    EXPECT_FLOAT_EQ(territory->BluePercentage(), 12.5f);
    territory->ForceUpdate();
    EXPECT_FLOAT_EQ(territory->BluePercentage(), 12.6f);
}

using BoardWithoutTemplates = HostTest;

// Without a tile template the tiles have no renderer, and highlighting must cope with that. Two
// walls leave 998 cells; Blue loses one of them to a wall, and Red gains one.
TEST_F(BoardWithoutTemplates, HasNoTileVisualsButTheSameRulesAndCounts) {
    StartEmpty();
    GridManager& board = Arena::CreateGrid(nullptr);
    board.SetTileBlocked({0, 20});
    board.SetTileBlocked({3, 0});
    board.SetTileOwner({1, 20}, Team::Red);
    board.SetPlacementHighlight(Team::Blue);

    EXPECT_TRUE(Find("Tiles").Children().empty());
    EXPECT_EQ(board.GetTile({1, 20})->VisualSpriteRenderer, nullptr);
    EXPECT_EQ(board.GetTile({1, 20})->Owner, Team::Red);
    EXPECT_TRUE(board.CanPlaceUnit({0, 0}, {2, 2}, Team::Blue));
    EXPECT_FALSE(board.CanPlaceUnit({3, 0}, {1, 1}, Team::Blue));
    const TerritoryShares shares = board.CalculateTerritoryPercentages();
    EXPECT_FLOAT_EQ(shares.blue, 124.0f / 998 * 100);
    EXPECT_FLOAT_EQ(shares.red, 126.0f / 998 * 100);
}

TEST(MapLibrary, EachMapHasItsCellsOnceAndMirrored) {
    std::vector<std::size_t> counts;
    // Negative numbers wrap round, so -8 is map 0 and -1 is map 7; 8 is map 0 again.
    for (int map = -8; map < 0; ++map)
        counts.push_back(MapLibrary::GetWallCells(map, 25, 40).size());
    EXPECT_THAT(counts, ElementsAre(32, 36, 44, 46, 28, 42, 32, 26));
    EXPECT_EQ(MapLibrary::GetWallCells(8, 25, 40).at(1), Cell(0, 25));
    EXPECT_THAT(MapLibrary::GetWallCells(0, 25, 16), testing::IsEmpty());

    const std::vector<Cell> cross = MapLibrary::GetWallCells(6, 25, 40);
    // The arms of the cross meet in this cell, which must still be listed once. Row 13 is mirrored
    // to row 39 - 13 = 26.
    EXPECT_EQ(std::count(cross.begin(), cross.end(), Cell(12, 13)), 1);
    EXPECT_EQ(std::count(cross.begin(), cross.end(), Cell(12, 26)), 1);
    const std::vector<Cell> bars = MapLibrary::GetWallCells(0, 25, 40);
    EXPECT_THAT(std::vector(bars.begin(), bars.begin() + 4),
                ElementsAre(Cell(0, 14), Cell(0, 25), Cell(1, 14), Cell(1, 25)));
    EXPECT_EQ(bars.back(), Cell(24, 25));

    // A narrow board loses the cells past its edge, and a middle row is its own mirror.
    const std::vector<Cell> narrow = MapLibrary::GetWallCells(0, 20, 40);
    // Map 0 fills columns 0 to 7 and 17 to 24 of two rows; at a width of 20, 8 + 3 cells are left
    // in each.
    EXPECT_EQ(narrow.size(), 22u);
    EXPECT_TRUE(std::all_of(narrow.begin(), narrow.end(), [](Cell cell) { return cell.x < 20; }));
    const std::vector<Cell> odd = MapLibrary::GetWallCells(7, 25, 33);
    // On 33 rows the bar of 9 lies in row 16, its own mirror, and is counted once; the legs add 4
    // cells on either side.
    EXPECT_EQ(odd.size(), 17u);
    EXPECT_EQ(std::count(odd.begin(), odd.end(), Cell(12, 16)), 1);
}

TEST_F(Board, EachMapsWallsAreMergedIntoBoxesThatCoverThemExactly) {
    const std::array<std::size_t, 8> boxCounts{4, 4, 12, 6, 4, 6, 6, 6};
    // Each box grows from the lowest cell left, the longer way, a tie going across; so stacked rows stay apart, the
    // arm of a cross that is met first splits the bar it crosses, and a bar on legs comes apart differently above.
    const std::map<int, std::vector<std::string>> shapes{
        {0, {"8x1 at (-8.5, -5.5)", "8x1 at (8.5, -5.5)", "8x1 at (-8.5, 5.5)", "8x1 at (8.5, 5.5)"}},
        {1, {"9x1 at (0, -6.5)", "9x1 at (0, -5.5)", "9x1 at (0, 5.5)", "9x1 at (0, 6.5)"}},
        {4, {"1x7 at (-5, -6.5)", "1x7 at (5, -6.5)", "1x7 at (-5, 6.5)", "1x7 at (5, 6.5)"}},
        {6,
         {"1x6 at (0, -6)", "5x1 at (-3, -6.5)", "5x1 at (3, -6.5)", "1x6 at (0, 6)", "5x1 at (-3, 6.5)",
          "5x1 at (3, 6.5)"}},
        {7,
         {"1x3 at (-4, -4.5)", "1x3 at (4, -4.5)", "7x1 at (0, -3.5)", "9x1 at (0, 3.5)", "1x2 at (-4, 5)",
          "1x2 at (4, 5)"}},
    };
    // The map is drawn anew by each call, which leaves its number in MatchContext, so the loop
    // goes on until all eight have come up. Walls of earlier rounds stay on the board, hence only
    // the newest root's boxes are compared.
    for (std::set<int> seen; seen.size() < boxCounts.size(); seen.insert(MatchContext::MapIndex)) {
        Arena::CreateMapWalls(*board);
        const auto& boxes = Scene::Roots().back()->Children();
        const std::vector<Cell> cells = MapLibrary::GetWallCells(MatchContext::MapIndex, 25, 40);
        EXPECT_EQ(boxes.size(), boxCounts.at(MatchContext::MapIndex));
        if (const auto shape = shapes.find(MatchContext::MapIndex); shape != shapes.end()) {
            std::vector<std::string> made;
            for (const auto& box : boxes) {
                const Shape world = box->Get<Collider>()->WorldShape();
                // A shape holds half sizes, so they are doubled: "8x1 at (-8.5, -5.5)" is columns
                // 0 to 7 of row 14.
                made.push_back(fmt::format("{}x{} at ({}, {})", 2 * world.halfSize.x, 2 * world.halfSize.y,
                                           world.centre.x, world.centre.y));
            }
            // On map 7 the lower legs are met first and take the ends of the bar, leaving 7 of its
            // 9 cells; above, the bar is met first and stays whole, and the legs shrink to 2.
            EXPECT_THAT(made, testing::ElementsAreArray(shape->second)) << "map " << shape->first;
        }
        for (const Tile* tile : board->GetTilesInRadius({0, 0}, 50)) {
            const auto covers = [&](const auto& box) {
                return box->template Get<Collider>()->WorldShape().Overlaps({tile->WorldPosition});
            };
            // One box over the centre of a wall cell and none elsewhere: a gap, an overlap or a
            // box that is too long would each show up here.
            EXPECT_EQ(std::count_if(boxes.begin(), boxes.end(), covers),
                      std::count(cells.begin(), cells.end(), tile->GridPosition));
        }
    }
}

TEST_F(Board, ThePoolReusesTheLatestLiveObjectOfTheSameTemplate) {
    SceneObject* pellet = factory->PelletPrefab.Get();
    SceneObject* kept = SimplePool::Get(pellet, {0, 0});
    SceneObject* lost = SimplePool::Get(pellet, {0, 0});
    // Held by a handle, which turns empty when the object is destroyed, as the pool does with an
    // object that it did not make.
    const Handle<SceneObject> stranger = Scene::Create("Stranger");
    for (SceneObject* object : {kept, lost, stranger.Get()})
        SimplePool::Release(object);
    // This one was released after the other, so the pool would hand it out first; it must pass
    // over the dead object and give the one below.
    lost->Destroy();
    host.Step();

    EXPECT_FALSE(stranger);
    // Objects are kept apart by template: a request for a bullet must not return a pellet.
    EXPECT_NE(SimplePool::Get(factory->BulletPrefab.Get(), {0, 0}), kept);
    EXPECT_EQ(SimplePool::Get(pellet, {3, 4}), kept);
    EXPECT_TRUE(kept->IsActive());
    EXPECT_EQ(kept->Position(), Vec2(3, 4));

    SimplePool::Release(kept);
    SimplePool::Clear();
    EXPECT_NE(SimplePool::Get(pellet, {0, 0}), kept) << "a cleared pool clones afresh";
    EXPECT_FALSE(kept->IsActive());
}

} // namespace Tavrin::Tests
