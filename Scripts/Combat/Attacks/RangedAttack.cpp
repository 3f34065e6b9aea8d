/*
 * Either damages the target at once or clones a projectile and hands it the target, damage and
 * speed.
 */
#include "Scripts/Combat/Attacks/RangedAttack.h"

#include "Engine/Scene/Scene.h"
#include "Engine/Scene/Waits.h"
#include "Scripts/Combat/Projectiles/Projectile.h"

namespace Tavrin::Combat {

using namespace Engine;

namespace {

// Shows a shot that cannot fly for a moment, and outlives the attacker to remove it.
class Flash final : public Component {
    static constexpr float Lifetime = 0.1f;

    void OnWake() override { StartRoutine(Vanish()); }

    Routine Vanish() {
        co_await Seconds{Lifetime};
        Owner().Destroy();
    }
};

} // namespace

void RangedAttack::ExecuteAttack(SceneObject* sourceUnit, SceneObject* target, float damage) {
    if (!sourceUnit || !target)
        return;
    // A missing template falls back to an instant hit even when `useProjectile` is set.
    if (useProjectile && projectilePrefab)
        SpawnProjectile(*sourceUnit, *target, damage);
    else
        ApplyDamage(target, damage);
}

void RangedAttack::SpawnProjectile(const SceneObject& source, SceneObject& target, float damage) const {
    SceneObject& shot = Scene::Clone(*projectilePrefab, source.Position());
    shot.transform.rotation = 0.0f;
    shot.SetActive(true);
    if (auto* projectile = shot.Get<Projectile>()) {
        projectile->Initialize(target, damage, projectileSpeed);
    } else {
        // With no `Projectile` to carry it, the damage lands now, and `Flash` removes the clone
        // after 0.1 seconds.
        ApplyDamage(&target, damage);
        shot.Add<Flash>();
    }
}

} // namespace Tavrin::Combat
