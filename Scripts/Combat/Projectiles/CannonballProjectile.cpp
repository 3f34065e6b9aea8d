/*
 * Turns the end of a flight, by distance or by contact, into a single explosion that paints, deals
 * blast damage, spawns the effect and releases the shot.
 */
#include "Scripts/Combat/Projectiles/CannonballProjectile.h"

#include "Engine/Physics/Physics.h"
#include "Scripts/Core/Board/SimplePool.h"

namespace Tavrin::Combat {

using namespace Core;
using namespace Engine;

void CannonballProjectile::Initialize(Vec2 fireDirection, Team shooterTeam, SceneObject* source, GridManager* grid,
                                      TerritorySystem* territory) {
    BaseProjectile::Initialize(fireDirection, shooterTeam, source, grid, territory);
    hasExploded = false;
    // Needs the base call first, because `TileSize` reads the grid stored there; 10 tiles of size
    // 0.5 become 5 world units.
    maxTravelWorld = maxTravelDistance * TileSize();
    explosionRadiusWorld = explosionRadius * TileSize();
}

void CannonballProjectile::SetDamageMultiplier(float multiplier) {
    BaseProjectile::SetDamageMultiplier(multiplier);
    explosionDamage = std::max(0.0f, multiplier) * baseExplosionDamage;
}

void CannonballProjectile::OnMoved() {
    if (DistanceFlown() >= maxTravelWorld)
        Explode(Position());
}

void CannonballProjectile::OnHit(const Collider& hit) {
    if (IsEnemy(hit.Owner()) || IsWall(hit))
        Explode(Position());
}

void CannonballProjectile::Explode(Vec2 position) {
    // Lets only the first trigger of a flight through; `Initialize` clears the flag for the next
    // one.
    if (std::exchange(hasExploded, true))
        return;
    PaintTilesInRadius(position, explosionRadius);
    DamageInRadius(position);
    SimplePool::Get(explosionEffectPrefab.Get(), position);
    DestroyProjectile();
}

void CannonballProjectile::DamageInRadius(Vec2 center) const {
    for (const Collider* collider : Physics::OverlapCircleAll(center, explosionRadiusWorld)) {
        const SceneObject& object = collider->Owner();
        // With a radius of 4, an enemy at distance 1 takes 75% of the blast. From 2.8 outwards the
        // 0.3 minimum applies, which also covers positions beyond the radius, where this turns
        // negative.
        const float closeness = 1.0f - glm::distance(center, object.Position()) / explosionRadiusWorld;
        DamageUnit(object, explosionDamage * std::max(minDamageFraction, closeness));
    }
}

} // namespace Tavrin::Combat
