#pragma once

#include "Scripts/Combat/Combatant.h"
#include "Scripts/Combat/Interfaces/IAttackBehavior.h"

namespace Tavrin::Combat {

// The base of the attacks. A unit's combat loop takes its range and cooldown from its card, not from here.
class BaseAttackBehavior : public Engine::Component, public IAttackBehavior {
public:
    float GetAttackRange() const override { return attackRange; }
    float GetAttackCooldown() const override { return attackCooldown; }

    float attackRange = 3.0f;
    float attackCooldown = 1.0f;

protected:
    // Whatever side the target is on.
    static void ApplyDamage(const Engine::SceneObject* target, float damage) {
        if (Combatant* unit = Combatant::On(target))
            unit->TakeDamage(damage);
    }
};

} // namespace Tavrin::Combat
