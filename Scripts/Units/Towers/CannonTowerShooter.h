#pragma once

#include "Engine/Foundation/Log.h"
#include "Scripts/Units/Towers/TowerShooter.h"

namespace Tavrin::Units {

// One cannonball straight ahead.
class CannonTowerShooter final : public TowerShooter {
public:
    CannonTowerShooter() : TowerShooter("CannonTowerShooter") {}

    // Only for the log: the cannonball has its own.
    float maxRange = 10.0f;
    float explosionRadius = 4.0f;

private:
    void Fire() override {
        if (SpawnProjectile(projectilePrefab.Get(), facingDirection))
            Engine::Log::Info("Cannon tower fired! Range: {} tiles, Explosion radius: {} tiles", maxRange,
                              explosionRadius);
    }
};

} // namespace Tavrin::Units
