/*
 * Measures the blast from the target's position and passes each living unit caught in it a share
 * of the damage.
 */
#include "Scripts/Combat/Attacks/AOEAttack.h"

#include "Engine/Physics/Physics.h"

namespace Tavrin::Combat {

using namespace Engine;

void AOEAttack::ExecuteAttack(SceneObject*, SceneObject* target, float damage) {
    if (!target)
        return;
    const Vec2 center = target->Position();
    for (const Collider* collider : Physics::OverlapCircleAll(center, explosionRadius)) {
        const SceneObject& object = collider->Owner();
        const Combatant* unit = Combatant::On(&object);
        if (!unit || !unit->IsAlive())
            continue;
        const float distance = glm::distance(center, object.Position());
        // Capped at 1, since a collider can reach into the circle while its object's position lies
        // outside. With the defaults, a distance of 1 gives 0.5, which leaves 75% of the damage.
        const float towardsRim = distance < explosionRadius ? distance / explosionRadius : 1.0f;
        ApplyDamage(&object, damage * Lerp(1.0f, damageFalloff, towardsRim));
    }
}

} // namespace Tavrin::Combat
