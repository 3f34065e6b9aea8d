/*
 * Ends a bullet's flight in one of two ways. An enemy takes the hit through `Strike`, with no
 * burst; range, board edge, blocked tile, wall or friendly unit lead to `Engage`, which paints,
 * launches pooled pellets and then releases the bullet.
 */
#include "Scripts/Combat/Projectiles/BulletProjectile.h"

#include "Engine/Foundation/Log.h"
#include "Scripts/Combat/Projectiles/PelletProjectile.h"
#include "Scripts/Core/Board/SimplePool.h"

namespace Tavrin::Combat {

using namespace Core;
using namespace Engine;

namespace {

// Pellets start this far back along the bullet's path, clear of whatever it hit.
constexpr float BurstSetback = 0.6f;

} // namespace

void BulletProjectile::OnMoved() {
    if (DistanceFlown() >= maxDistance) {
        Engage();
        return;
    }
    if (!gridManager)
        return;
    if (const Tile* tile = gridManager->GetTileAt(Position()); !tile || tile->IsBlocked) {
        // The bullet is already inside the blocked tile or off the board, so it steps back one
        // tile's length before painting and bursting.
        Owner().transform.position -= direction * TileSize();
        Engage();
    }
}

void BulletProjectile::OnHit(const Collider& hit) {
    if (IsEnemy(hit.Owner()))
        Strike(hit.Owner());
    else if (IsWall(hit) || IsFriendly(hit.Owner()))
        Engage();
}

void BulletProjectile::Engage() {
    PaintTileAtPosition(Position());
    BreakIntoPellets();
    DestroyProjectile();
}

void BulletProjectile::BreakIntoPellets() const {
    if (!pelletPrefab)
        return;
    for (int i = 0; i < pelletCount; ++i) {
        SceneObject* instance = SimplePool::Get(pelletPrefab.Get(), Position() - direction * BurstSetback);
        auto* pellet = instance->Get<PelletProjectile>();
        if (!pellet) {
            Log::Error("Pellet prefab missing PelletProjectile component!");
            SimplePool::Release(instance);
            continue;
        }
        // Spreads the pellets evenly over the circle: six of them leave at 0, 60, 120, 180, 240
        // and 300 degrees.
        const float angle = 360.0f / static_cast<float>(pelletCount) * static_cast<float>(i);
        pellet->Initialize(DirectionAt(angle), team, shooter.Get(), gridManager.Get(), territorySystem.Get());
        // Hands on the bullet's multiplier, not its damage: 15 from a base of 10 scales the
        // pellet's own base by 1.5. The check avoids dividing by zero.
        if (baseDamage > 0.0f)
            pellet->SetDamageMultiplier(damage / baseDamage);
    }
}

} // namespace Tavrin::Combat
