/*
 * Builds the board when it wakes and then keeps three things in step: the owner of each tile, the
 * running counts and the drawn colour. Changes of owner and walls pass through `AdjustCount` and
 * end in `Recolor`, so shares are worked out from the counts without a walk over the tiles. Blue,
 * red, neutral and blocked cells together make up the whole board. Lookups go through `GetTile`,
 * which gives null off the board, and the loops rely on that instead of checking bounds. The
 * vector grows only during `OnWake`, so tile pointers handed out later stay valid.
 */
#include "Scripts/Core/Board/GridManager.h"

#include "Engine/Foundation/Log.h"
#include "Engine/Scene/Scene.h"
#include "Scripts/Core/Board/TeamVisuals.h"

#include <array>
#include <span>

namespace Tavrin::Core {

using namespace Engine;

namespace {

constexpr int HomeRows = 5;
// How far towards white a highlighted cell is drawn.
constexpr float HighlightStrength = 0.35f;

} // namespace

GridManager* GridManager::Find() {
    return instance ? instance.Get() : Scene::Find<GridManager>();
}

void GridManager::Configure(SceneObject* prefab, SceneObject* parent, Color player, Color opponent, Color neutral) {
    if (IsInitialized())
        return;
    tilePrefab = prefab;
    gridParent = parent;
    playerColor = player;
    opponentColor = opponent;
    neutralColor = neutral;
}

std::vector<const Tile*> GridManager::GetTilesInRadius(Cell centerPos, float radius) const {
    std::vector<const Tile*> tiles;
    // Rounded up so that the square covers the whole circle, whose corners are then cut by length.
    // A radius of 1.5 scans 5 by 5 cells and keeps 9, as a diagonal step measures about 1.41.
    const auto reach = static_cast<int>(std::ceil(radius));
    for (int dx = -reach; dx <= reach; ++dx) {
        for (int dy = -reach; dy <= reach; ++dy) {
            const Tile* tile = GetTile(centerPos + Cell{dx, dy});
            if (tile && glm::length(Vec2(dx, dy)) <= radius)
                tiles.push_back(tile);
        }
    }
    return tiles;
}

std::vector<const Tile*> GridManager::GetNeighbors(Cell gridPos, bool includeDiagonals) const {
    // The four straight steps must stay in front, since leaving out the diagonals means taking the
    // first four.
    static const std::array<Cell, 8> steps{{{0, 1}, {0, -1}, {-1, 0}, {1, 0}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}}};
    std::vector<const Tile*> tiles;
    for (const Cell& step : std::span(steps).first(includeDiagonals ? 8 : 4)) {
        if (const Tile* tile = GetTile(gridPos + step))
            tiles.push_back(tile);
    }
    return tiles;
}

void GridManager::SetTileOwner(Cell gridPos, Team newOwner) {
    Tile* tile = EditTile(gridPos);
    if (!tile || tile->IsBlocked || tile->Owner == newOwner)
        return;
    // The old owner's count has to drop before `SetOwner` overwrites who that was.
    AdjustCount(tile->Owner, -1);
    AdjustCount(newOwner, 1);
    tile->SetOwner(newOwner);
    Recolor(*tile);
}

void GridManager::SetTileBlocked(Cell gridPos) {
    Tile* tile = EditTile(gridPos);
    if (!tile || tile->IsBlocked)
        return;
    // The cell moves from its owner's count to `blockedCount`. The tile turns Neutral directly,
    // because going through `SetTileOwner` would count it as neutral ground too.
    AdjustCount(tile->Owner, -1);
    ++blockedCount;
    tile->SetOwner(Team::Neutral);
    tile->IsBlocked = true;
    Recolor(*tile);
}

void GridManager::SetPlacementHighlight(Team team) {
    if (team == highlightTeam)
        return;
    // Replaced before the loop because `Recolor` reads `highlightTeam`. Both sides' tiles are
    // redrawn: the previous ones lose the tint and the new ones gain it.
    const Team previous = std::exchange(highlightTeam, team);
    for (const Tile& tile : grid) {
        if (tile.Owner != Team::Neutral && (tile.Owner == previous || tile.Owner == team))
            Recolor(tile);
    }
}

bool GridManager::CanPlaceUnit(Cell gridPos, Vec2i unitSize, Team placingTeam) const {
    for (int i = 0; i < unitSize.x; ++i) {
        for (int j = 0; j < unitSize.y; ++j) {
            const Tile* tile = GetTile(gridPos + Cell{i, j});
            if (!tile || !tile->CanPlaceUnit(placingTeam))
                return false;
        }
    }
    return true;
}

bool GridManager::PlaceUnit(SceneObject& unit, Cell gridPos, Vec2i unitSize, Team placingTeam) {
    // The whole footprint is checked before the first tile is written, so a refused placement
    // leaves no cell marked.
    if (!CanPlaceUnit(gridPos, unitSize, placingTeam))
        return false;
    for (int i = 0; i < unitSize.x; ++i) {
        for (int j = 0; j < unitSize.y; ++j)
            EditTile(gridPos + Cell{i, j})->TryPlaceUnit(unit, placingTeam);
    }
    return true;
}

void GridManager::RemoveUnit(const SceneObject& unit, Cell gridPos, Vec2i unitSize) {
    for (int i = 0; i < unitSize.x; ++i) {
        for (int j = 0; j < unitSize.y; ++j) {
            Tile* tile = EditTile(gridPos + Cell{i, j});
            // Cells held by another unit are left alone, which lets the overload without a
            // footprint sweep the entire board.
            if (tile && tile->OccupyingUnit.Get() == &unit)
                tile->ClearUnit();
        }
    }
}

TerritoryShares GridManager::CalculateTerritoryPercentages() const {
    // Walls are left out of the total: of 1000 cells with 40 walls, 960 count, and 240 blue ones
    // make 25 percent.
    const int playable = gridWidth * gridHeight - blockedCount;
    if (playable <= 0)
        return {};
    const auto percent = [playable](int count) {
        return static_cast<float>(count) / static_cast<float>(playable) * 100.0f;
    };
    return {percent(blueCount), percent(redCount), percent(neutralCount)};
}

void GridManager::OnWake() {
    if (instance) {
        Log::Warning("Duplicate GridManager detected, destroying.");
        Owner().Destroy();
        return;
    }
    instance = this;

    // All cells start neutral, and this must be set before the home rows are painted, which
    // subtracts from it.
    neutralCount = gridWidth * gridHeight;
    grid.reserve(neutralCount);
    // The column loop is the outer one to match the index in `GetTile`: with 40 rows, cell {2, 3}
    // is at 2 * 40 + 3 = 83.
    for (int x = 0; x < gridWidth; ++x) {
        for (int y = 0; y < gridHeight; ++y)
            AddTile({x, y});
    }
    // Red's rows are painted after Blue's, so that on a board too short for both, Red keeps the rows they share.
    for (int x = 0; x < gridWidth; ++x) {
        for (int y = 0; y < HomeRows; ++y)
            SetTileOwner({x, y}, Team::Blue);
        for (int y = gridHeight - HomeRows; y < gridHeight; ++y)
            SetTileOwner({x, y}, Team::Red);
    }
}

void GridManager::AddTile(Cell gridPos) {
    Tile& tile = grid.emplace_back(Tile{.GridPosition = gridPos, .WorldPosition = GridToWorldPosition(gridPos)});
    // Without a template the tile still exists and counts; it is merely not drawn.
    if (!tilePrefab)
        return;
    SceneObject& visual = Scene::Clone(*tilePrefab, tile.WorldPosition, gridParent.Get());
    visual.name = fmt::format("Tile_{}_{}", gridPos.x, gridPos.y);
    visual.SetActive(true);
    tile.Visual = visual;
    tile.VisualSpriteRenderer = visual.Get<SpriteRenderer>();
    Recolor(tile);
}

void GridManager::AdjustCount(Team team, int delta) {
    *TeamExtensions::Choose(team, &blueCount, &redCount, &neutralCount) += delta;
}

void GridManager::Recolor(const Tile& tile) const {
    if (!tile.VisualSpriteRenderer)
        return;
    Color color = TeamExtensions::Choose(tile.Owner, playerColor, opponentColor, neutralColor);
    // A wall's colour overrides both owner and highlight. A Neutral highlight tints nothing, since
    // Neutral is nobody's ally.
    if (tile.IsBlocked)
        color = TeamVisuals::WallTile;
    else if (TeamExtensions::IsAllyOf(tile.Owner, highlightTeam) && !tile.IsOccupied())
        color = Lerp(color, White, HighlightStrength);
    tile.VisualSpriteRenderer->color = color;
}

} // namespace Tavrin::Core
