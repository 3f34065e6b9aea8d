#pragma once

#include "Scripts/Combat/Projectiles/BaseProjectile.h"

namespace Tavrin::Combat {

// Flies until it meets a unit or a wall or runs out of range, and paints the tile where it ends. With a pellet template
// it then bursts into a star of pellets, unless it was spent on an enemy.
class BulletProjectile final : public BaseProjectile {
public:
    void SetMaxDistance(float worldDistance) { maxDistance = worldDistance; }
    void SetPelletPrefab(Engine::SceneObject* prefab) { pelletPrefab = prefab; }

    int pelletCount = 6;

private:
    void OnMoved() override;
    void OnHit(const Engine::Collider& hit) override;

    void Engage();
    void BreakIntoPellets() const;

    Engine::Handle<Engine::SceneObject> pelletPrefab;
    float maxDistance = 100.0f;
};

} // namespace Tavrin::Combat
