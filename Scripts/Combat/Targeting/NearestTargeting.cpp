/*
 * Scans the candidates once and keeps the closest so far.
 */
#include "Scripts/Combat/Targeting/NearestTargeting.h"

#include <limits>

namespace Tavrin::Combat {

using namespace Engine;

SceneObject* NearestTargeting::Nearest(std::span<const Handle<SceneObject>> candidates, Vec2 from) {
    SceneObject* best = nullptr;
    // The largest float lets the first live candidate win; with none, `best` stays null.
    float bestDistance = std::numeric_limits<float>::max();
    for (const Handle<SceneObject>& candidate : candidates) {
        if (!candidate)
            continue;
        const float distance = glm::distance(from, candidate->Position());
        // Distances of 4, 2 and 2 give the second candidate.
        if (distance < bestDistance) {
            best = candidate.Get();
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace Tavrin::Combat
