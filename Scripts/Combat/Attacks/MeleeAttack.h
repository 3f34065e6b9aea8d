/*
 * Passes the damage on within the call, and does nothing without a source unit.
 */
#pragma once

#include "Scripts/Combat/Attacks/BaseAttackBehavior.h"

namespace Tavrin::Combat {

// A blow that lands at once.
class MeleeAttack final : public BaseAttackBehavior {
public:
    void ExecuteAttack(Engine::SceneObject* sourceUnit, Engine::SceneObject* target, float damage) override {
        if (sourceUnit)
            ApplyDamage(target, damage);
    }

    float meleeRange = 1.5f;

private:
    // Replaces the inherited range on waking, so `meleeRange` has to be set before then.
    void OnWake() override { attackRange = meleeRange; }
};

} // namespace Tavrin::Combat
