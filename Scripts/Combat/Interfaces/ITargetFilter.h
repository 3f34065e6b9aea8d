#pragma once

#include "Engine/Scene/SceneObject.h"

namespace Tavrin::Combat {

// Says whether a unit may attack another at all.
class ITargetFilter {
public:
    virtual bool IsValidTarget(const Engine::SceneObject* sourceUnit,
                               const Engine::SceneObject* potentialTarget) const = 0;

protected:
    ~ITargetFilter() = default;
};

} // namespace Tavrin::Combat
