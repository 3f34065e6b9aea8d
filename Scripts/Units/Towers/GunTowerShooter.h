#pragma once

#include "Scripts/Units/Towers/TowerShooter.h"

namespace Tavrin::Units {

// One bullet straight ahead, which bursts into this tower's pellets.
class GunTowerShooter final : public TowerShooter {
public:
    GunTowerShooter() : TowerShooter("GunTowerShooter") {}

    void SetPelletPrefab(Engine::SceneObject* prefab) { pelletPrefab = prefab; }

private:
    void Fire() override;

    Engine::Handle<Engine::SceneObject> pelletPrefab;
};

} // namespace Tavrin::Units
