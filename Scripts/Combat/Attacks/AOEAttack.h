#pragma once

#include "Scripts/Combat/Attacks/BaseAttackBehavior.h"

namespace Tavrin::Combat {

// A blast round the target that hurts every unit in it, friend or foe, and less towards its rim.
class AOEAttack final : public BaseAttackBehavior {
public:
    void ExecuteAttack(Engine::SceneObject* sourceUnit, Engine::SceneObject* target, float damage) override;

    float explosionRadius = 2.0f;
    float damageFalloff = 0.5f; // The share of the damage that is left at the rim.
};

} // namespace Tavrin::Combat
