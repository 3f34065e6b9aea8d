/*
 * Fires one projectile the way the tower faces and hands it the tower's pellet prefab.
 */
#include "Scripts/Units/Towers/GunTowerShooter.h"

#include "Engine/Foundation/Log.h"
#include "Scripts/Combat/Projectiles/BulletProjectile.h"

namespace Tavrin::Units {

void GunTowerShooter::Fire() {
    const Engine::SceneObject* shot = SpawnProjectile(projectilePrefab.Get(), facingDirection);
    if (!shot)
        return;
    // A shot without a BulletProjectile, or a tower without a pellet prefab, still fires.
    if (auto* bullet = shot->Get<Combat::BulletProjectile>(); bullet && pelletPrefab)
        bullet->SetPelletPrefab(pelletPrefab.Get());
    Engine::Log::Info("Gun tower fired! Direction: ({}, {})", facingDirection.x, facingDirection.y);
}

} // namespace Tavrin::Units
