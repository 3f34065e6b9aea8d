#pragma once

#include "Engine/Scene/SceneObject.h"

#include <span>

namespace Tavrin::Combat {

// Chooses one target among candidates that have already passed the unit's filter.
class ITargetingBehavior {
public:
    virtual Engine::SceneObject* SelectTarget(std::span<const Engine::Handle<Engine::SceneObject>> potentialTargets,
                                              const Engine::SceneObject* sourceUnit) const = 0;

protected:
    ~ITargetingBehavior() = default;
};

} // namespace Tavrin::Combat
