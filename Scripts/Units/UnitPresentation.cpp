/*
 * Animates a unit from what it reads of its position, health and events. Enabling shrinks the
 * unit, and the pop then brings it back to full size over the following frames. For a living
 * troop, each frame derives a velocity from the distance moved since the last one, chooses between
 * walking and standing, and adds the lunge to the resulting offset. Attack and death events from
 * the unit start the lunge and the splat. Pop and lunge each run on a timer that returns to an
 * idle value when done, and the health bar is settled after the frame.
 */
#include "Scripts/Units/UnitPresentation.h"

#include "Scripts/Core/Board/TeamVisuals.h"
#include "Scripts/Core/Presentation/AudioManager.h"
#include "Scripts/Core/Presentation/VisualFX.h"

namespace Tavrin::Units {

using namespace Core;
using namespace Engine;

namespace {

constexpr float PopStartScale = 0.1f;
constexpr float PopPeakScale = 1.15f;
constexpr float PopPeakTime = 0.7f;

constexpr float SpawnGlowAlpha = 0.55f;
constexpr float SpawnGlowSize = 2.2f;
constexpr float SpawnGlowDuration = 0.4f;

constexpr float SplatAlpha = 0.85f;
constexpr float TowerSplatSize = 2.6f;
constexpr float TroopSplatSize = 1.4f;
constexpr float SplatVolume = 0.8f;

constexpr float HoverRate = 2.6f;
constexpr float SlowestWalk = 0.2f;
// A troop that moves less than this sideways in a frame keeps facing the way it did.
constexpr float SmallestTurn = 0.0005f;
// How quickly a standing troop settles, as shares of the way to rest for each second.
constexpr float SettleRate = 12.0f;
constexpr float ScaleSettleRate = 10.0f;
constexpr float HoverSettleRate = 8.0f;

// With 1000 health, a unit at 999.5 still shows no bar.
constexpr float UnhurtFraction = 0.999f;
constexpr float BarClearance = 0.3f;

// Easing never quite arrives, and would end among the numbers near zero with which processors are slow.
float EaseToZero(float value, float share) {
    // The share is clamped so that a long frame cannot overshoot: at a rate of 12, a frame of 0.1
    // s gives 1.2, which becomes 1 and lands on zero.
    return std::abs(value) < 1e-4f ? 0.0f : Lerp(value, 0.0f, Clamp01(share));
}

// Looks at the object before its children, and passes over whatever is switched off.
SpriteRenderer* FirstActiveRenderer(const SceneObject& object) {
    // Switching an object off hides all that hangs below it, so its children are not searched
    // either.
    if (!object.IsActive())
        return nullptr;
    if (auto* renderer = object.Get<SpriteRenderer>(); renderer && renderer->IsEnabled())
        return renderer;
    for (const auto& child : object.Children()) {
        if (SpriteRenderer* found = FirstActiveRenderer(*child))
            return found;
    }
    return nullptr;
}

} // namespace

void UnitPresentation::PlayAttack(Vec2 targetPosition) {
    if (!visual)
        return;
    // The direction is fixed here, so a target that moves on does not bend the lunge.
    lungeDirection = Normalized(targetPosition - Owner().Position());
    lungeElapsed = 0.0f;
}

void UnitPresentation::OnWake() {
    visualRenderer = FirstActiveRenderer(Owner());
    // A sprite on the unit itself leaves the picture child empty, so there is no walk or lunge.
    // The renderer is still kept, for the height of the health bar.
    if (visualRenderer && &visualRenderer->Owner() != &Owner()) {
        visual = visualRenderer->Owner();
        visualBaseScale = visual->transform.scale;
    }
    unit = Owner().Get<Unit>();
    if (unit) {
        unit->OnDied.Subscribe(this, &UnitPresentation::HandleDied);
        unit->OnMeleeAttack.Subscribe(this, &UnitPresentation::PlayAttack);
    }
}

void UnitPresentation::OnEnable() {
    // The full scale must be read before the last line shrinks the unit, since every step of the
    // pop is a multiple of it.
    baseScale = Owner().transform.scale;
    popElapsed = 0.0f;
    spawnFxDone = false;
    lastPosition = Owner().Position();
    Owner().transform.scale = baseScale * PopStartScale;
}

void UnitPresentation::OnFrame(float dt) {
    // Left to the first frame, so that the glow takes the team and place the unit has by then. The
    // flag is set only if there is a unit.
    if (unit && !std::exchange(spawnFxDone, true)) {
        const Color color = TeamVisuals::GetUnitColor(unit->Team()).WithAlpha(SpawnGlowAlpha);
        VisualFX::SpawnGlow(Owner().Position(), color, SpawnGlowSize * baseScale.x, SpawnGlowDuration);
    }
    if (visual && unit && unit->IsAlive() && unit->UnitType() == Data::UnitType::Troop) {
        StyledWalkFeel(dt);
        // Written outright rather than added, so the picture's resting place is the unit's own
        // origin.
        visual->transform.position = walkOffset + UpdateLunge(dt);
    }
    UpdatePop(dt);
}

void UnitPresentation::OnAfterFrame() {
    const bool hasHealth = unit && unit->IsAlive() && unit->MaxHealth() > 0.0f;
    // A unit that is dead or has no health to measure counts as whole, which hides the bar and
    // avoids dividing by zero.
    const float fraction = hasHealth ? unit->CurrentHealth() / unit->MaxHealth() : 1.0f;
    if (fraction >= UnhurtFraction) {
        healthBar.Hide();
        return;
    }
    const float halfHeight = visualRenderer ? visualRenderer->WorldExtents().y : Owner().transform.scale.y / 2;
    healthBar.Show(Owner().Position() + Vec2{0, halfHeight + BarClearance}, fraction);
}

void UnitPresentation::StyledWalkFeel(float dt) {
    const Vec2 moved = Owner().Position() - lastPosition;
    lastPosition = Owner().Position();
    // The floor keeps a frame of no length from dividing by zero.
    const Vec2 velocity = moved / std::max(dt, 1e-5f);
    const float speed = glm::length(velocity);
    // Advanced before the choice below, so that a hovering troop bobs on without a jump when it
    // stops or sets off.
    hoverPhase += HoverRate * dt;
    if (speed <= SlowestWalk) {
        Stand(dt);
        return;
    }

    walkPhase += StrideRate(Style, speed) * dt;
    const WalkPose pose = PoseOf(Style, walkPhase, hoverPhase, velocity);
    Transform& picture = visual->transform;
    // Only the sign is used: moving by -0.05 with a base width of 1 gives a width of -1, which
    // mirrors the picture. A troop going straight up or down keeps the sign it has.
    const float facing = std::abs(moved.x) > SmallestTurn ? moved.x : picture.scale.x;
    walkOffset = {0, pose.bob};
    picture.rotation = pose.tilt;
    picture.scale = {std::copysign(visualBaseScale.x, facing), visualBaseScale.y * pose.stretch};
}

void UnitPresentation::Stand(float dt) {
    Transform& picture = visual->transform;
    // A hoverer does not come to rest in height; only its tilt settles.
    if (Style == MotionStyle::Hover) {
        walkOffset = {0, HoverHeight(hoverPhase)};
        picture.rotation = EaseToZero(picture.rotation, HoverSettleRate * dt);
        return;
    }
    walkOffset.y = EaseToZero(walkOffset.y, SettleRate * dt);
    picture.rotation = EaseToZero(picture.rotation, SettleRate * dt);
    // The current sign is kept, so that a troop which stops while mirrored does not shrink through
    // zero and turn round.
    const Vec2 restScale{std::copysign(visualBaseScale.x, picture.scale.x), visualBaseScale.y};
    picture.scale += (restScale - picture.scale) * Clamp01(ScaleSettleRate * dt);
}

Vec2 UnitPresentation::UpdateLunge(float dt) {
    if (lungeElapsed == Idle)
        return {0, 0};
    lungeElapsed += dt;
    const float t = Clamp01(lungeElapsed / LungeDuration);
    if (t >= 1.0f)
        lungeElapsed = Idle;
    return lungeDirection * (LungeDistance * Jolt(t));
}

void UnitPresentation::UpdatePop(float dt) {
    if (popElapsed == Idle)
        return;
    popElapsed += dt;
    const float t = popElapsed / PopDuration;
    float factor = 1.0f;
    // The pop grows past full size, then falls back: at 0.098 s of 0.28, t is 0.35, halfway to the
    // peak, and the factor is 0.625. The peak of 1.15 comes at about 0.196 s.
    if (t < PopPeakTime)
        factor = Lerp(PopStartScale, PopPeakScale, t / PopPeakTime);
    else if (t < 1.0f)
        factor = Lerp(PopPeakScale, 1.0f, (t - PopPeakTime) / (1.0f - PopPeakTime));
    else
        popElapsed = Idle;
    // Also written in the last frame, with a factor of 1, so the unit ends at exactly its full
    // scale.
    Owner().transform.scale = baseScale * factor;
}

void UnitPresentation::HandleDied(const Unit& died) const {
    // Type and team are read from the dying unit, which is destroyed only after this event.
    const float size = died.UnitType() == Data::UnitType::Tower ? TowerSplatSize : TroopSplatSize;
    VisualFX::SpawnSplat(Owner().Position(), TeamVisuals::GetUnitColor(died.Team()).WithAlpha(SplatAlpha), size);
    AudioManager::PlaySfx("splat", SplatVolume);
}

} // namespace Tavrin::Units
