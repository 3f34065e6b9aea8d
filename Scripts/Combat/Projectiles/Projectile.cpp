/*
 * Steers a shot at a target that may move or vanish. Each frame turns it towards the target's
 * present position and moves it on; closeness or a trigger contact, whichever comes first, settles
 * the hit. Nothing moves or hits until `Initialize` has run.
 */
#include "Scripts/Combat/Projectiles/Projectile.h"

#include "Scripts/Combat/Combatant.h"

namespace Tavrin::Combat {

using namespace Engine;

namespace {

constexpr float HitDistance = 0.5f;

} // namespace

void Projectile::Initialize(SceneObject& targetObject, float damageAmount, float moveSpeed) {
    target = targetObject;
    damage = damageAmount;
    speed = moveSpeed;
    isInitialized = true;
}

void Projectile::OnWake() {
    if (auto* collider = Owner().Get<Collider>())
        collider->OnTriggerEnter.Subscribe(this, &Projectile::HandleTriggerEnter);
}

void Projectile::OnFrame(float dt) {
    if (!isInitialized)
        return;
    // A target destroyed in mid-flight ends the shot without damage.
    if (!target) {
        Owner().Destroy();
        return;
    }
    Transform& transform = Owner().transform;
    const Vec2 heading = Normalized(target->Position() - transform.position);
    transform.position += heading * speed * dt;
    transform.rotation = AngleOf(heading);
    if (glm::distance(transform.position, target->Position()) < HitDistance)
        HitTarget();
}

void Projectile::HandleTriggerEnter(const Collider& other) {
    // Contact with anything but the target is ignored, so the shot flies on past other units.
    if (isInitialized && target == &other.Owner())
        HitTarget();
}

// The flight ends first, since arriving and touching can fall into the same frame.
void Projectile::HitTarget() {
    isInitialized = false;
    if (Combatant* unit = Combatant::On(target.Get()))
        unit->TakeDamage(damage);
    Owner().Destroy();
}

} // namespace Tavrin::Combat
