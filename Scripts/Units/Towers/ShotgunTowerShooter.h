#pragma once

#include "Scripts/Units/Towers/TowerShooter.h"

namespace Tavrin::Units {

// An even fan of pellets, centred on the way the tower faces.
class ShotgunTowerShooter final : public TowerShooter {
public:
    ShotgunTowerShooter() : TowerShooter("ShotgunTowerShooter") {}

    // `angle` is the degrees between the outermost pellets.
    void ConfigureSpread(int pellets, float angle) {
        pelletCount = pellets;
        spreadAngle = angle;
    }

private:
    void Fire() override;

    int pelletCount = 6;
    float spreadAngle = 30.0f;
};

} // namespace Tavrin::Units
