/*
 * Steers a troop frame by frame. A quarter-second timer refreshes the nearest target, the heading
 * is turned towards it, and the step is tried against the blocked tiles, whole first and then one
 * axis at a time. When neither axis is open, a side direction takes over for a short while, during
 * which the target no longer steers the steps. The clamp to the arena comes last, because the wall
 * test does not stop a troop at the board's edge.
 */
#include "Scripts/Units/Troops/TroopMovement.h"

#include "Engine/Foundation/Random.h"
#include "Scripts/Combat/Targeting/NearestTargeting.h"
#include "Scripts/Core/Board/Layers.h"
#include "Scripts/Core/Match/GameManager.h"

namespace Tavrin::Units {

using namespace Core;
using namespace Engine;

namespace {

// A troop stops at this share of its range, so that it is sure to reach.
constexpr float StopShare = 0.9f;
constexpr float ClosestStop = 0.5f;
// Without this, a troop walking straight up into a wall would count a sideways step of zero as a
// slide and never turn aside.
constexpr float SmallestSlide = 0.0001f;
// How far to the side a boxed-in troop looks for a way out.
constexpr float ProbeDistance = 0.5f;

} // namespace

void TroopMovement::OnWake() {
    unitComponent = Owner().Get<Unit>();
    // A troop that has found no enemy yet walks on in this heading, so it must not start as zero.
    moveDirection = DirectionAt(Random::Range(0.0f, 360.0f));
    if (auto* collider = Owner().Get<Collider>())
        collider->OnTriggerEnter.Subscribe(this, &TroopMovement::HandleTriggerEnter);
}

void TroopMovement::OnStart() {
    if (!unitComponent)
        return;
    if (const Data::Card& card = unitComponent->CardData()) {
        moveSpeed = card->moveSpeed;
        // A range of 3 stops the troop at 2.7; a range of 0.3 would give 0.27, so the floor of 0.5
        // holds.
        stopDistance = std::max(ClosestStop, StopShare * card->attackRange);
    }
    unitComponent->LeaveCells();
}

void TroopMovement::OnFrame(float dt) {
    if (!unitComponent || !unitComponent->IsAlive() || !GameManager::AllowsPlay(GameManager::Instance()))
        return;
    if (unstickTimer > 0.0f)
        unstickTimer -= dt;
    retargetTimer -= dt;
    // With no target the search runs in every frame; with one, only when the timer runs out, which
    // lets a nearer enemy take over.
    if (retargetTimer <= 0.0f || !currentTarget) {
        FindNearestEnemy();
        retargetTimer = RetargetInterval;
    }
    if (currentTarget)
        MoveTowardTarget(dt);
    else
        MoveInDirection(dt);
    KeepInsideArena();
}

void TroopMovement::FindNearestEnemy() {
    currentTarget =
        Combat::NearestTargeting::Nearest(unitComponent->GetPotentialTargets(detectionRange), Owner().Position());
}

void TroopMovement::MoveTowardTarget(float dt) {
    const Vec2 toTarget = currentTarget->Position() - Owner().Position();
    moveDirection = Normalized(toTarget);
    // Inside the stop distance the troop stands still, though its heading goes on following the
    // target.
    if (glm::length(toTarget) > stopDistance)
        ApplyMove(unstickTimer > 0.0f ? unstickDirection : moveDirection, dt);
}

void TroopMovement::ApplyMove(Vec2 dir, float dt) {
    Vec2& position = Owner().transform.position;
    const Vec2 step = dir * moveSpeed * dt;
    if (!IsWallAt(position + step))
        position += step;
    else if (std::abs(step.x) > SmallestSlide && !IsWallAt({position.x + step.x, position.y}))
        position.x += step.x;
    else if (std::abs(step.y) > SmallestSlide && !IsWallAt({position.x, position.y + step.y}))
        position.y += step.y;
    else
        TurnAside(dir);
}

// To the left if that is open, else to the right, else straight back.
void TroopMovement::TurnAside(Vec2 dir) {
    const Vec2 position = Owner().Position();
    Vec2 side = Normalized({-dir.y, dir.x});
    if (IsWallAt(position + side * ProbeDistance))
        side = -side;
    // The heading is set as well, so that a troop without a target keeps going this way after the
    // timer ends. One with a target has its heading overwritten in the next frame and follows only
    // the unstick direction.
    moveDirection = unstickDirection = IsWallAt(position + side * ProbeDistance) ? -dir : side;
    unstickTimer = UnstickDuration;
}

void TroopMovement::KeepInsideArena() {
    const GridManager* board = GridManager::Instance();
    if (!board)
        return;
    Vec2& position = Owner().transform.position;
    const Vec2 limit = board->HalfExtents();
    for (const int axis : {0, 1}) {
        // Each axis is handled alone: with a limit of 8, an x of -8.2 becomes -8 and only the
        // sideways heading flips.
        if (std::abs(position[axis]) > limit[axis]) {
            position[axis] = std::copysign(limit[axis], position[axis]);
            moveDirection[axis] = -moveDirection[axis];
        }
    }
}

bool TroopMovement::IsWallAt(Vec2 worldPos) {
    const GridManager* board = GridManager::Instance();
    const Tile* tile = board ? board->GetTileAt(worldPos) : nullptr;
    return tile && tile->IsBlocked;
}

void TroopMovement::HandleTriggerEnter(const Collider& other) {
    if (!IsWallTag(other.Owner().tag))
        return;
    const Vec2 position = Owner().Position();
    const Vec2 away = Normalized(position - other.ClosestPoint(position));
    // With the troop's centre inside the wall, the closest point is the centre itself and gives no
    // way out, so the troop turns back.
    moveDirection = away == Vec2{0, 0} ? -moveDirection : away;
}

void TroopMovement::Bounce(Vec2 contactNormal) {
    moveDirection = Normalized(glm::reflect(moveDirection, contactNormal));
}

} // namespace Tavrin::Units
