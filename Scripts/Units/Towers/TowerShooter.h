#pragma once

#include "Scripts/Core/Board/TerritorySystem.h"
#include "Scripts/Units/Unit.h"

#include <string_view>

namespace Tavrin::Units {

// Fires a tower on a timer while the match is in play, and gives it its feel: a recoil, a muzzle glow, an idle motion
// and a swell before the shot. A tower never aims: it faces the far half of the board from where it stands, whichever
// side it is on. Each kind supplies only the pattern of one shot.
class TowerShooter : public Engine::Component {
public:
    enum class IdleStyle { None, Scan, Pulse };

    void SetProjectilePrefab(Engine::SceneObject* prefab) { projectilePrefab = prefab; }
    void ConfigureFeedback(float kickDistance, float kickDuration, float flashScale, IdleStyle idle,
                           bool telegraphShot);

    float fireRate = 5.0f; // Seconds between shots, unless the card gives a cooldown.
    float firstShotDelay = 1.0f;

protected:
    // `kindName` names the kind in the log.
    explicit TowerShooter(std::string_view kindName) : kind(kindName) {}

    Engine::SceneObject* SpawnProjectile(Engine::SceneObject* prefab, Engine::Vec2 direction,
                                         Engine::Vec2 offset = {0, 0});
    static Engine::Vec2 RotateDirection(Engine::Vec2 dir, float angleDegrees) {
        return Engine::Rotated(dir, angleDegrees);
    }

    Engine::Handle<Engine::SceneObject> projectilePrefab;
    Engine::Vec2 facingDirection{0, 0};

private:
    static constexpr float MuzzleOffset = 0.95f;
    static constexpr float ChargeWindow = 0.5f;
    static constexpr float NoRecoil = -1.0f;

    void OnWake() final;
    void OnStart() final;
    void OnFrame(float dt) final;

    virtual void Fire() = 0;

    void DetermineFacingDirection();
    void PlayFireFeedback();
    void UpdateRecoil(float dt);
    void UpdateIdleMotion(float dt);

    std::string_view kind;
    Engine::Handle<Core::GridManager> gridManager;
    Engine::Handle<Core::TerritorySystem> territorySystem;
    Engine::Handle<Unit> unitComponent;
    float fireTimer = 0.0f;
    bool isInitialized = false;
    Engine::Handle<Engine::SceneObject> visual;
    Engine::Vec2 visualRestPos{0, 0};
    Engine::Vec2 visualRestScale{1, 1};
    float recoilElapsed = NoRecoil;
    float idleClock = 0.0f;
    float recoilDuration = 0.22f;
    float recoilDistance = 0.18f;
    float muzzleScale = 1.1f;
    IdleStyle idleStyle = IdleStyle::None;
    bool chargeTelegraph = false;
};

} // namespace Tavrin::Units
