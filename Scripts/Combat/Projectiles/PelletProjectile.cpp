/*
 * Flies over its own team's tiles until it reaches one that is not, which it paints as it ends;
 * enemies, walls and range also stop it.
 */
#include "Scripts/Combat/Projectiles/PelletProjectile.h"

namespace Tavrin::Combat {

using namespace Core;
using namespace Engine;

void PelletProjectile::Initialize(Vec2 fireDirection, Team shooterTeam, SceneObject* source, GridManager* grid,
                                  TerritorySystem* territory) {
    BaseProjectile::Initialize(fireDirection, shooterTeam, source, grid, territory);
    // Otherwise a reused pellet starting in the cell where its last flight ended would skip that
    // cell's check.
    lastGridPos.reset();
}

void PelletProjectile::OnMoved() {
    if (DistanceFlown() > maxDistance)
        DestroyProjectile();
    else
        CheckTileBelow();
}

void PelletProjectile::OnHit(const Collider& hit) {
    if (IsEnemy(hit.Owner()))
        Strike(hit.Owner());
    else if (IsWall(hit))
        DestroyProjectile();
}

void PelletProjectile::CheckTileBelow() {
    if (!gridManager)
        return;
    const Cell cell = gridManager->WorldToGridPosition(Position());
    // Each cell is examined once on entry, not on every frame spent crossing it.
    if (std::exchange(lastGridPos, cell) == cell)
        return;
    const Tile* tile = gridManager->GetTile(cell);
    if (tile && !tile->IsBlocked && tile->Owner == team)
        return;
    PaintTileAtPosition(Position());
    DestroyProjectile();
}

} // namespace Tavrin::Combat
