#pragma once

#include "Engine/Scene/SceneObject.h"

namespace Tavrin::Combat {

// Delivers an attack. The damage arrives already scaled by the attacker's level.
class IAttackBehavior {
public:
    virtual void ExecuteAttack(Engine::SceneObject* sourceUnit, Engine::SceneObject* target, float damage) = 0;
    virtual float GetAttackRange() const = 0;
    virtual float GetAttackCooldown() const = 0;

protected:
    ~IAttackBehavior() = default;
};

} // namespace Tavrin::Combat
