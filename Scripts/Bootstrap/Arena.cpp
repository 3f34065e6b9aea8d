/*
 * Builds the fixed parts of a battlefield: the grid, the walls round it and the walls of a map.
 * `CreateGrid` comes first, because the other two measure the board it returns. Every wall, outer
 * or inner, goes through `CreateWall` and so has the same tag, layer and static collider.
 */
#include "Scripts/Bootstrap/Arena.h"

#include "Engine/Foundation/Random.h"
#include "Engine/Physics/Collider.h"
#include "Engine/Scene/Scene.h"
#include "Scripts/Bootstrap/MapLibrary.h"
#include "Scripts/Core/Board/Layers.h"
#include "Scripts/Core/Board/TeamVisuals.h"
#include "Scripts/Core/Match/MatchContext.h"

#include <fmt/core.h>

#include <algorithm>
#include <tuple>

namespace Tavrin::Bootstrap::Arena {

using namespace Core;
using namespace Engine;

namespace {

constexpr float BorderThickness = 2.0f;

void CreateWall(std::string name, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
    SceneObject& wall = Scene::Create(std::move(name), parent);
    wall.tag = WallTag;
    wall.transform.position = position;
    wall.Add<Collider>(Collider::Box(size), Collider::Kind::Static, Layers::Walls);
}

// Counts `from` itself without looking it up, so the result is at least 1. With cells (2,0), (3,0)
// and (5,0), the run from (2,0) by (1,0) is 2: the gap at (4,0) ends it.
int RunLength(const std::vector<Cell>& cells, Cell from, Cell step) {
    int length = 1;
    while (std::find(cells.begin(), cells.end(), from + step * length) != cells.end())
        ++length;
    return length;
}

// Greedy: from the lowest cell that is left, the longer of the run to its right and the run above it becomes one box.
void CoverWithBoxes(std::vector<Cell> remaining, const GridManager& board, SceneObject& parent) {
    // One sort is enough, since `std::erase_if` keeps the order of what is left.
    std::sort(remaining.begin(), remaining.end(),
              [](Cell a, Cell b) { return std::tie(a.y, a.x) < std::tie(b.y, b.x); });
    // For (0,0), (1,0), (2,0) and (0,1), the run across is 3 and the run up is 2, so a 3 by 1 box
    // goes first and (0,1) gets its own.
    while (!remaining.empty()) {
        const Cell first = remaining.front();
        const int across = RunLength(remaining, first, {1, 0});
        const int up = RunLength(remaining, first, {0, 1});
        const Vec2i size = across >= up ? Vec2i{across, 1} : Vec2i{1, up};
        // Clamping leaves a cell unchanged only if it lies in the box. `first` always does, so
        // each round removes something and the loop ends.
        std::erase_if(remaining, [&](Cell cell) { return glm::clamp(cell, first, first + size - 1) == cell; });
        CreateWall("MapWall", board.FootprintCenter(first, size), Vec2(size) * board.TileSize(), &parent);
    }
}

} // namespace

GridManager& CreateGrid(SceneObject* tilePrefab) {
    SceneObject& object = Scene::CreateInactive("GridManager");
    auto& board = object.Add<GridManager>();
    board.Configure(tilePrefab, &Scene::Create("Tiles"), TeamVisuals::BlueTile, TeamVisuals::RedTile,
                    TeamVisuals::NeutralTile);
    // Activated only once configured, so the board is never active without its tile parent and
    // colours.
    object.SetActive(true);
    return board;
}

void CreateWalls(const GridManager& board) {
    const Vec2 half = board.HalfExtents();
    // Half a thickness beyond the edge, so the inner faces meet the board. With half extents of 5
    // by 8, the side walls stand at x = ±6 and are 20 high, reaching y = ±10 and closing the
    // corners.
    const Vec2 offset = half + BorderThickness / 2;
    const Vec2 sideSize{BorderThickness, 2 * (half.y + BorderThickness)};
    const Vec2 endSize{2 * half.x, BorderThickness};
    CreateWall("Wall_Left", {-offset.x, 0}, sideSize);
    CreateWall("Wall_Right", {offset.x, 0}, sideSize);
    CreateWall("Wall_Bottom", {0, -offset.y}, endSize);
    CreateWall("Wall_Top", {0, offset.y}, endSize);
}

void CreateMapWalls(GridManager& board) {
    const int mapIndex = Random::Range(0, MapLibrary::MapCount);
    MatchContext::MapIndex = mapIndex;
    MatchContext::GridWidth = board.Width();
    MatchContext::GridHeight = board.Height();

    const std::vector<Cell> cells = MapLibrary::GetWallCells(mapIndex, board.Width(), board.Height());
    // Blocking and boxes use the same cells, so the board's rules and the colliders agree.
    for (const Cell& cell : cells)
        board.SetTileBlocked(cell);
    if (!cells.empty())
        CoverWithBoxes(cells, board, Scene::Create(fmt::format("MapWalls_{}", mapIndex)));
}

} // namespace Tavrin::Bootstrap::Arena
