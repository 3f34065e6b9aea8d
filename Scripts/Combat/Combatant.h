#pragma once

#include "Scripts/Core/Board/Team.h"
#include "Scripts/Data/CardData.h"

namespace Tavrin::Combat {

// A unit as attacks, filters and projectiles see it: something with a side that can be hurt.
class Combatant : public Engine::Component {
public:
    // None for a missing object, or for one that is not a unit.
    static Combatant* On(const Engine::SceneObject* object) { return object ? object->Get<Combatant>() : nullptr; }

    virtual Core::Team Team() const = 0;
    virtual Data::UnitType UnitType() const = 0;
    virtual bool IsAlive() const = 0;
    virtual void TakeDamage(float damage) = 0;
};

} // namespace Tavrin::Combat
