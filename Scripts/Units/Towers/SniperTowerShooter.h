/*
 * Supplies the simplest shot pattern to the base class's timer: one projectile along the facing,
 * with no spread.
 */
#pragma once

#include "Scripts/Units/Towers/TowerShooter.h"

namespace Tavrin::Units {

// One shot straight ahead.
class SniperTowerShooter final : public TowerShooter {
public:
    SniperTowerShooter() : TowerShooter("SniperTowerShooter") {}

private:
    void Fire() override { SpawnProjectile(projectilePrefab.Get(), facingDirection); }
};

} // namespace Tavrin::Units
