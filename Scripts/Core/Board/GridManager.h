#pragma once

#include "Scripts/Core/Board/Tile.h"

#include <vector>

namespace Tavrin::Core {

// Percentages of the cells that are not walls.
struct TerritoryShares {
    float blue = 0.0f;
    float red = 0.0f;
    float neutral = 0.0f;
};

// The board, centred on the world's origin: who owns each cell, which are walls and where units stand. It counts each
// side's cells as they change hands. Cells off the board are never an error; they are simply not there.
class GridManager final : public Engine::Component {
public:
    static GridManager* Instance() { return instance.Get(); }
    // `Instance`, or failing that the first board in the scene.
    static GridManager* Find();

    // Takes effect only before the board wakes.
    void Configure(Engine::SceneObject* prefab, Engine::SceneObject* parent, Engine::Color player,
                   Engine::Color opponent, Engine::Color neutral);

    int Width() const { return gridWidth; }
    int Height() const { return gridHeight; }
    float TileSize() const { return tileSize; }
    bool IsInitialized() const { return !grid.empty(); }
    // From the centre to the edges, in world units.
    Engine::Vec2 HalfExtents() const { return Engine::Vec2(gridWidth, gridHeight) * tileSize / 2.0f; }

    Engine::Vec2 GridToWorldPosition(Cell gridPos) const {
        return (Engine::Vec2(gridPos) + 0.5f) * tileSize - HalfExtents();
    }
    Cell WorldToGridPosition(Engine::Vec2 worldPos) const {
        return Cell(glm::floor((worldPos + HalfExtents()) / tileSize));
    }
    // The middle of a footprint whose lower-left cell is `gridPos`.
    Engine::Vec2 FootprintCenter(Cell gridPos, Engine::Vec2i unitSize) const {
        return GridToWorldPosition(gridPos) + Engine::Vec2(unitSize - 1) * tileSize / 2.0f;
    }

    bool IsValidGridPosition(Cell gridPos) const {
        return gridPos.x >= 0 && gridPos.x < gridWidth && gridPos.y >= 0 && gridPos.y < gridHeight;
    }
    const Tile* GetTile(Cell gridPos) const {
        return IsInitialized() && IsValidGridPosition(gridPos) ? &grid[gridPos.x * gridHeight + gridPos.y] : nullptr;
    }
    const Tile* GetTileAt(Engine::Vec2 worldPos) const { return GetTile(WorldToGridPosition(worldPos)); }
    std::vector<const Tile*> GetTilesInRadius(Cell centerPos, float radius) const;
    std::vector<const Tile*> GetNeighbors(Cell gridPos, bool includeDiagonals) const;

    void SetTileOwner(Cell gridPos, Team newOwner);
    // For good: a wall is never painted or placed on.
    void SetTileBlocked(Cell gridPos);
    // Lightens the side's free cells; Neutral for none.
    void SetPlacementHighlight(Team team);

    // `gridPos` is the footprint's lower-left cell.
    bool CanPlaceUnit(Cell gridPos, Engine::Vec2i unitSize, Team placingTeam) const;
    bool PlaceUnit(Engine::SceneObject& unit, Cell gridPos, Engine::Vec2i unitSize, Team placingTeam);
    void RemoveUnit(const Engine::SceneObject& unit, Cell gridPos, Engine::Vec2i unitSize);
    void RemoveUnit(const Engine::SceneObject& unit) { RemoveUnit(unit, {0, 0}, {gridWidth, gridHeight}); }

    TerritoryShares CalculateTerritoryPercentages() const;

private:
    void OnWake() override;

    Tile* EditTile(Cell gridPos) { return const_cast<Tile*>(GetTile(gridPos)); }
    void AddTile(Cell gridPos);
    void AdjustCount(Team team, int delta);
    void Recolor(const Tile& tile) const;

    static inline Engine::Handle<GridManager> instance;

    int gridWidth = 25;
    int gridHeight = 40;
    float tileSize = 1.0f;
    Engine::Handle<Engine::SceneObject> tilePrefab;
    Engine::Handle<Engine::SceneObject> gridParent;
    Engine::Color playerColor{0, 0, 1, 1};
    Engine::Color opponentColor{1, 0, 0, 1};
    Engine::Color neutralColor = TeamExtensions::Grey;
    std::vector<Tile> grid; // Column by column.
    int blueCount = 0;
    int redCount = 0;
    int neutralCount = 0;
    int blockedCount = 0;
    Team highlightTeam = Team::Neutral;
};

} // namespace Tavrin::Core
