#pragma once

#include "Scripts/Units/Unit.h"

namespace Tavrin::Units {

// Walks a troop while the match is in play: straight at the nearest enemy that it may attack, and otherwise on in its
// heading. There is no path-finding; it slides along walls, and turns aside when it is boxed in.
class TroopMovement final : public Engine::Component {
public:
    float moveSpeed = 3.0f; // The card's, once it has started.
    float detectionRange = 15.0f;

private:
    static constexpr float RetargetInterval = 0.25f;
    static constexpr float UnstickDuration = 0.4f;

    void OnWake() override;
    void OnStart() override;
    void OnFrame(float dt) override;

    void FindNearestEnemy();
    void MoveTowardTarget(float dt);
    void MoveInDirection(float dt) { ApplyMove(moveDirection, dt); }
    void ApplyMove(Engine::Vec2 dir, float dt);
    void TurnAside(Engine::Vec2 dir);
    void KeepInsideArena();
    // Only the troop's centre counts, and the board's edge is not a wall.
    static bool IsWallAt(Engine::Vec2 worldPos);

    void HandleTriggerEnter(const Engine::Collider& other);
    // Reflects the heading off a solid wall with this normal. The arena's own walls are triggers.
    void Bounce(Engine::Vec2 contactNormal);

    Engine::Handle<Unit> unitComponent;
    Engine::Handle<Engine::SceneObject> currentTarget; // Whom it walks to; the unit picks whom to hit by itself.
    Engine::Vec2 moveDirection{0, 0};
    float retargetTimer = 0.0f;
    float stopDistance = 1.0f;
    Engine::Vec2 unstickDirection{0, 0};
    float unstickTimer = 0.0f;
};

} // namespace Tavrin::Units
