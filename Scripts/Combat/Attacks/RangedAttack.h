#pragma once

#include "Scripts/Combat/Attacks/BaseAttackBehavior.h"

namespace Tavrin::Combat {

// A hit from afar: instant, or carried by a homing projectile.
class RangedAttack final : public BaseAttackBehavior {
public:
    void ExecuteAttack(Engine::SceneObject* sourceUnit, Engine::SceneObject* target, float damage) override;

    Engine::Handle<Engine::SceneObject> projectilePrefab;
    float projectileSpeed = 10.0f;
    bool useProjectile = false;

private:
    void SpawnProjectile(const Engine::SceneObject& source, Engine::SceneObject& target, float damage) const;
};

} // namespace Tavrin::Combat
