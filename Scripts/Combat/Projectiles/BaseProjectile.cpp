/*
 * Runs the flight that the concrete projectiles share. `Initialize` sets the state, then each
 * frame moves the shot and calls `OnMoved`, while collider contacts arrive through `OnHit`; those
 * two hooks decide when to paint, hurt and finish. `isInitialized` gates both paths, so a shot is
 * inert before its launch and after its release to the pool.
 */
#include "Scripts/Combat/Projectiles/BaseProjectile.h"

#include "Scripts/Combat/Combatant.h"
#include "Scripts/Core/Board/Layers.h"
#include "Scripts/Core/Board/SimplePool.h"
#include "Scripts/Core/Board/TeamVisuals.h"

namespace Tavrin::Combat {

using namespace Core;
using namespace Engine;

void BaseProjectile::Initialize(Vec2 fireDirection, Team shooterTeam, SceneObject* source, GridManager* grid,
                                TerritorySystem* territory) {
    direction = Normalized(fireDirection);
    team = shooterTeam;
    shooter = source;
    gridManager = grid;
    territorySystem = territory;
    // The distance flown is measured from here, so the object must be placed before this call.
    startPosition = Position();
    isInitialized = true;
    if (auto* sprite = Owner().Get<SpriteRenderer>())
        sprite->color = TeamVisuals::GetUnitColor(team);
    Owner().transform.rotation = AngleOf(direction);
}

void BaseProjectile::PaintTileAtPosition(Vec2 worldPos) const {
    if (gridManager)
        gridManager->SetTileOwner(gridManager->WorldToGridPosition(worldPos), team);
}

void BaseProjectile::PaintTilesInRadius(Vec2 center, float radiusInTiles) const {
    if (!gridManager)
        return;
    for (const Tile* tile : gridManager->GetTilesInRadius(gridManager->WorldToGridPosition(center), radiusInTiles))
        gridManager->SetTileOwner(tile->GridPosition, team);
    if (territorySystem)
        territorySystem->ForceUpdate();
}

void BaseProjectile::DamageUnit(const SceneObject& target, float amount) const {
    // `IsEnemy` is false for anything without a `Combatant`, so the lookup that follows finds one.
    if (IsEnemy(target))
        Combatant::On(&target)->TakeDamage(amount);
}

void BaseProjectile::Strike(const SceneObject& enemy) {
    DamageUnit(enemy);
    // Painting comes before the release, while the position still belongs to this flight.
    PaintTileAtPosition(Position());
    DestroyProjectile();
}

void BaseProjectile::DestroyProjectile() {
    isInitialized = false;
    SimplePool::Release(&Owner());
}

bool BaseProjectile::IsEnemy(const SceneObject& object) const {
    const Combatant* unit = Combatant::On(&object);
    return unit && TeamExtensions::IsEnemyOf(team, unit->Team());
}

bool BaseProjectile::IsFriendly(const SceneObject& object) const {
    const Combatant* unit = Combatant::On(&object);
    return unit && &object != shooter.Get() && TeamExtensions::IsAllyOf(team, unit->Team());
}

bool BaseProjectile::IsWall(const Collider& collider) {
    return IsWallTag(collider.Owner().tag);
}

void BaseProjectile::OnWake() {
    // Subscribed on waking and not in `Initialize`, which runs again for every flight and would
    // add another handler each time.
    if (auto* collider = Owner().Get<Collider>())
        collider->OnTriggerEnter.Subscribe(this, &BaseProjectile::HandleTriggerEnter);
}

void BaseProjectile::OnFrame(float dt) {
    if (!isInitialized)
        return;
    // With a direction of length 1, speed 10 and a frame of 0.02 seconds move the shot 0.2 units.
    Owner().transform.position += direction * speed * dt;
    OnMoved();
}

void BaseProjectile::HandleTriggerEnter(const Collider& other) {
    if (isInitialized && !other.Owner().Get<BaseProjectile>())
        OnHit(other);
}

} // namespace Tavrin::Combat
