#include "Scripts/Units/Towers/ShotgunTowerShooter.h"

#include "Engine/Foundation/Log.h"

namespace Tavrin::Units {

void ShotgunTowerShooter::Fire() {
    if (!projectilePrefab) {
        Engine::Log::Error("Shotgun tower missing pellet prefab!");
        return;
    }
    // Equal steps from the most clockwise edge; a lone pellet flies straight ahead.
    const float step = pelletCount > 1 ? spreadAngle / static_cast<float>(pelletCount - 1) : 0.0f;
    const float firstAngle = pelletCount > 1 ? -spreadAngle / 2 : 0.0f;
    for (int i = 0; i < pelletCount; ++i)
        SpawnProjectile(projectilePrefab.Get(),
                        RotateDirection(facingDirection, step * static_cast<float>(i) + firstAngle));
    Engine::Log::Info("Shotgun tower fired {} pellets in {}° cone!", pelletCount, spreadAngle);
}

} // namespace Tavrin::Units
