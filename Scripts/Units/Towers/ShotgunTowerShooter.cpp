#include "Scripts/Units/Towers/ShotgunTowerShooter.h"

#include "Engine/Foundation/Log.h"

namespace Tavrin::Units {

void ShotgunTowerShooter::Fire() {
    if (!projectilePrefab) {
        Engine::Log::Error("Shotgun tower missing pellet prefab!");
        return;
    }
    for (int i = 0; i < pelletCount; ++i) {
        const float acrossFan = pelletCount > 1 ? static_cast<float>(i) / static_cast<float>(pelletCount - 1) : 0.5f;
        SpawnProjectile(projectilePrefab.Get(), RotateDirection(facingDirection, spreadAngle * (acrossFan - 0.5f)));
    }
    Engine::Log::Info("Shotgun tower fired {} pellets in {}° cone!", pelletCount, spreadAngle);
}

} // namespace Tavrin::Units
