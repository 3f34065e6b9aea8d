/*
 * Runs a tower's firing cycle from waking to shot. Waking looks up the unit, the board and the
 * child that carries the picture; starting fixes the facing and the interval. Each frame then
 * counts one timer down, and when it runs out calls the subclass's shot, flashes the muzzle and
 * restarts the recoil. Recoil and idle motion are written to the picture child as departures from
 * the rest pose taken on waking, so they neither add up nor shift the tower from which projectiles
 * start.
 */
#include "Scripts/Units/Towers/TowerShooter.h"

#include "Engine/Foundation/Log.h"
#include "Scripts/Combat/Projectiles/BulletProjectile.h"
#include "Scripts/Core/Board/SimplePool.h"
#include "Scripts/Core/Match/GameManager.h"
#include "Scripts/Core/Presentation/VisualFX.h"
#include "Scripts/Units/MotionStyle.h"

namespace Tavrin::Units {

using namespace Core;
using namespace Engine;

namespace {

constexpr Color MuzzleColor{1, 0.87f, 0.5f, 0.9f};
constexpr float MuzzleDuration = 0.18f;
// The scan swings this far to each side, and one full swing takes 2π / 1.3, about 4.8 seconds.
constexpr float ScanDegrees = 8.0f;
constexpr float ScanRate = 1.3f;
constexpr float PulseDepth = 0.03f;
constexpr float PulseRate = 2.2f;
constexpr float ChargeSwell = 0.09f;

} // namespace

void TowerShooter::ConfigureFeedback(float kickDistance, float kickDuration, float flashScale, IdleStyle idle,
                                     bool telegraphShot) {
    recoilDistance = kickDistance;
    recoilDuration = kickDuration;
    muzzleScale = flashScale;
    idleStyle = idle;
    chargeTelegraph = telegraphShot;
}

SceneObject* TowerShooter::SpawnProjectile(SceneObject* prefab, Vec2 direction, Vec2 offset) {
    if (!prefab) {
        Log::Error("{} missing projectile prefab!", kind);
        return nullptr;
    }
    SceneObject* instance = SimplePool::Get(prefab, Owner().Position() + offset);
    auto* projectile = instance->Get<Combat::BaseProjectile>();
    if (!projectile)
        return instance;
    projectile->Initialize(direction, unitComponent->Team(), &Owner(), gridManager.Get(), territorySystem.Get());
    if (const Data::Card& card = unitComponent->CardData()) {
        projectile->SetDamageMultiplier(card->LevelScale());
        // The card's range is counted in tiles here: a range of 4 on tiles 1.5 wide lets a bullet
        // fly 6 units.
        if (auto* bullet = instance->Get<Combat::BulletProjectile>(); bullet && card->attackRange > 0.0f)
            bullet->SetMaxDistance(card->attackRange * (gridManager ? gridManager->TileSize() : 1.0f));
    }
    return instance;
}

void TowerShooter::OnWake() {
    unitComponent = Owner().Get<Unit>();
    gridManager = GridManager::Find();
    territorySystem = TerritorySystem::Find();
    // The sprite found may sit on the tower itself. It is then left alone, since moving it would
    // move the tower.
    if (const auto* sprite = Owner().GetInChildren<SpriteRenderer>(); sprite && &sprite->Owner() != &Owner()) {
        visual = sprite->Owner();
        visualRestPos = visual->transform.position;
        visualRestScale = visual->transform.scale;
    }
}

void TowerShooter::OnStart() {
    DetermineFacingDirection();
    if (unitComponent && unitComponent->CardData() && unitComponent->CardData()->attackCooldown > 0.0f)
        fireRate = unitComponent->CardData()->attackCooldown;
    isInitialized = true;
    fireTimer = firstShotDelay;
}

void TowerShooter::OnFrame(float dt) {
    if (!isInitialized || !unitComponent || !unitComponent->IsAlive() ||
        !GameManager::AllowsPlay(GameManager::Instance()))
        return;
    fireTimer -= dt;
    if (fireTimer <= 0.0f) {
        Fire();
        PlayFireFeedback();
        // Set afresh rather than added to, so a long frame costs one shot and is not made up for
        // by a burst.
        fireTimer = fireRate;
    }
    if (visual) {
        UpdateRecoil(dt);
        UpdateIdleMotion(dt);
    }
}

void TowerShooter::DetermineFacingDirection() {
    // On a board 10 rows high, rows 5 and up face down and rows 0 to 4 face up.
    const bool inUpperHalf =
        gridManager && unitComponent && unitComponent->GridPosition().y >= gridManager->Height() / 2;
    facingDirection = {0, inUpperHalf ? -1 : 1};
}

void TowerShooter::PlayFireFeedback() {
    recoilElapsed = 0.0f;
    VisualFX::SpawnGlow(Owner().Position() + facingDirection * MuzzleOffset, MuzzleColor, muzzleScale, MuzzleDuration);
}

void TowerShooter::UpdateRecoil(float dt) {
    if (recoilElapsed == NoRecoil)
        return;
    recoilElapsed += dt;
    // A duration of zero also lands on 1, without a division by it.
    const float t = recoilElapsed < recoilDuration ? recoilElapsed / recoilDuration : 1.0f;
    visual->transform.position = visualRestPos - facingDirection * (Jolt(t) * recoilDistance);
    if (t >= 1.0f)
        recoilElapsed = NoRecoil;
}

void TowerShooter::UpdateIdleMotion(float dt) {
    idleClock += dt;
    if (idleStyle == IdleStyle::Scan)
        visual->transform.rotation = ScanDegrees * std::sin(ScanRate * idleClock);
    float factor = idleStyle == IdleStyle::Pulse ? 1.0f + PulseDepth * std::sin(PulseRate * idleClock) : 1.0f;
    // The swell grows over the last half second before a shot: with 0.25 s left it is 1 + 0.09 *
    // 0.5 = 1.045, on top of any pulse.
    if (chargeTelegraph)
        factor *= 1.0f + ChargeSwell * (1.0f - Clamp01(fireTimer / ChargeWindow));
    visual->transform.scale = visualRestScale * factor;
}

} // namespace Tavrin::Units
