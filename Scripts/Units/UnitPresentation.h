#pragma once

#include "Scripts/Units/HealthBar.h"
#include "Scripts/Units/MotionStyle.h"
#include "Scripts/Units/Unit.h"

namespace Tavrin::Units {

// Makes a unit look alive, without touching the rules: a glow and a pop as it arrives, a troop's walk and lunge, a
// health bar while it is damaged and a splat when it dies. Only the pop scales the unit itself; all else moves the
// child that carries its picture.
class UnitPresentation final : public Engine::Component {
public:
    // Starts a lunge towards the target, also in the middle of another.
    void PlayAttack(Engine::Vec2 targetPosition);

    MotionStyle Style = MotionStyle::Waddle;

private:
    static constexpr float PopDuration = 0.28f;
    static constexpr float LungeDuration = 0.22f;
    static constexpr float LungeDistance = 0.3f;
    // Of a timer whose animation is not playing.
    static constexpr float Idle = -1.0f;

    void OnWake() override;
    void OnEnable() override;
    void OnFrame(float dt) override;
    void OnAfterFrame() override;
    void OnDestroy() override { healthBar.Destroy(); }

    void StyledWalkFeel(float dt);
    void Stand(float dt);
    // The lunge's offset in this frame.
    Engine::Vec2 UpdateLunge(float dt);
    void UpdatePop(float dt);
    void HandleDied(const Unit& died) const;

    Engine::Handle<Unit> unit;
    Engine::Handle<Engine::SpriteRenderer> visualRenderer;
    Engine::Handle<Engine::SceneObject> visual;
    Engine::Vec2 visualBaseScale{1, 1};
    Engine::Vec2 baseScale{1, 1};
    float popElapsed = Idle;
    bool spawnFxDone = false;
    Engine::Vec2 lastPosition{0, 0};
    float walkPhase = 0.0f;
    float hoverPhase = 0.0f;
    Engine::Vec2 walkOffset{0, 0}; // Kept apart from the lunge's, which would otherwise pile up from frame to frame.
    Engine::Vec2 lungeDirection{0, 0};
    float lungeElapsed = Idle;
    HealthBar healthBar;
};

} // namespace Tavrin::Units
