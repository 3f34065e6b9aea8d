#pragma once

#include "Scripts/Combat/Combatant.h"
#include "Scripts/Combat/Interfaces/ITargetFilter.h"

namespace Tavrin::Combat {

// What the three filters share: none lets a unit attack anything but an enemy.
class BaseTargetFilter : public Engine::Component, public ITargetFilter {
protected:
    static bool AreEnemies(const Engine::SceneObject* source, const Engine::SceneObject* target) {
        const Combatant* attacker = Combatant::On(source);
        const Combatant* defender = Combatant::On(target);
        return attacker && defender && Core::TeamExtensions::IsEnemyOf(attacker->Team(), defender->Team());
    }
};

// Accepts enemies of one kind, dead or alive.
template <Data::UnitType Wanted>
class UnitTypeFilter final : public BaseTargetFilter {
public:
    bool IsValidTarget(const Engine::SceneObject* sourceUnit,
                       const Engine::SceneObject* potentialTarget) const override {
        return AreEnemies(sourceUnit, potentialTarget) && Combatant::On(potentialTarget)->UnitType() == Wanted;
    }
};

using TroopsOnlyFilter = UnitTypeFilter<Data::UnitType::Troop>;
using TowersOnlyFilter = UnitTypeFilter<Data::UnitType::Tower>;

// Accepts every living enemy.
class BothTargetsFilter final : public BaseTargetFilter {
public:
    bool IsValidTarget(const Engine::SceneObject* sourceUnit,
                       const Engine::SceneObject* potentialTarget) const override {
        return AreEnemies(sourceUnit, potentialTarget) && Combatant::On(potentialTarget)->IsAlive();
    }
};

} // namespace Tavrin::Combat
