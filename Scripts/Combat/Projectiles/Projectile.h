#pragma once

#include "Engine/Physics/Collider.h"
#include "Engine/Scene/SceneObject.h"

namespace Tavrin::Combat {

// A shot that homes in on one target, hurts it and is gone. It paints nothing and is not pooled.
class Projectile final : public Engine::Component {
public:
    void Initialize(Engine::SceneObject& targetObject, float damageAmount, float moveSpeed);

private:
    void OnWake() override;
    void OnFrame(float dt) override;

    void HandleTriggerEnter(const Engine::Collider& other);
    void HitTarget();

    Engine::Handle<Engine::SceneObject> target;
    float damage = 0.0f;
    float speed = 0.0f;
    bool isInitialized = false;
};

} // namespace Tavrin::Combat
