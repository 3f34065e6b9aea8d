#pragma once

#include "Scripts/Combat/Interfaces/ITargetingBehavior.h"

namespace Tavrin::Combat {

// Picks the nearest candidate, and of two at the same distance the earlier.
class NearestTargeting final : public Engine::Component, public ITargetingBehavior {
public:
    Engine::SceneObject* SelectTarget(std::span<const Engine::Handle<Engine::SceneObject>> potentialTargets,
                                      const Engine::SceneObject* sourceUnit) const override {
        return sourceUnit ? Nearest(potentialTargets, sourceUnit->Position()) : nullptr;
    }

    // Candidates that have been destroyed are passed over.
    static Engine::SceneObject* Nearest(std::span<const Engine::Handle<Engine::SceneObject>> candidates,
                                        Engine::Vec2 from);
};

} // namespace Tavrin::Combat
