/*
 * Holds a unit's state and, for troops, the fight. Initialization stores the card and side, fills
 * the health and picks three behaviours: how to choose a target, how to attack and which enemies
 * count. Each frame a troop keeps or seeks a target and strikes when it is in range and the
 * cooldown is over. Damage from any source comes in through one method, which starts the single
 * death: cells freed, listeners told, object destroyed. Searches share one static result list, so
 * a result must be used before the next search.
 */
#include "Scripts/Units/Unit.h"

#include "Engine/Physics/Physics.h"
#include "Scripts/Combat/Attacks/MeleeAttack.h"
#include "Scripts/Combat/Attacks/RangedAttack.h"
#include "Scripts/Combat/Targeting/NearestTargeting.h"
#include "Scripts/Combat/Targeting/TargetFilters.h"
#include "Scripts/Core/Board/GridManager.h"
#include "Scripts/Core/Board/TeamVisuals.h"

namespace Tavrin::Units {

using namespace Combat;
using namespace Engine;

// Needs a card, since the behaviours are read from it. The card must be stored before the health
// is filled, and the team before the sprite is coloured.
void Unit::Initialize(Data::Card data, Core::Team unitTeam, Core::Cell position) {
    cardData = std::move(data);
    team = unitTeam;
    gridPosition = position;
    isDead = false;
    currentHealth = MaxHealth();
    if (auto* sprite = Owner().GetInChildren<SpriteRenderer>())
        sprite->color = Core::TeamVisuals::GetUnitColor(team);
    SetupBehaviors();
    isInitialized = true;
}

float Unit::MaxHealth() const {
    constexpr float HealthWithoutCard = 100.0f;
    return cardData ? cardData->GetLeveledHealth() : HealthWithoutCard;
}

void Unit::TakeDamage(float damage) {
    if (isDead)
        return;
    // Health stops at zero, so 10 health hit for 25 leaves 0, which is what counts as dead.
    currentHealth = std::max(currentHealth - damage, 0.0f);
    if (!IsAlive())
        Die();
}

std::span<const Handle<SceneObject>> Unit::GetPotentialTargets(float radius) const {
    candidates.clear();
    for (const Collider* collider : Physics::OverlapCircle(Owner().Position(), radius, overlapFilter, overlapBuffer)) {
        if (IsValidTarget(&collider->Owner()))
            candidates.emplace_back(collider->Owner());
    }
    return candidates;
}

// A troop calls this when it starts to walk and again when it dies, so the second call finds its
// cells already given up.
void Unit::LeaveCells() const {
    Core::GridManager* board = Core::GridManager::Instance();
    if (board && cardData)
        board->RemoveUnit(Owner(), gridPosition, cardData->gridSize);
    else if (board)
        board->RemoveUnit(Owner());
}

void Unit::OnFrame(float dt) {
    if (!isInitialized || !IsAlive())
        return;
    if (attackCooldownTimer > 0.0f)
        attackCooldownTimer -= dt;
    if (UnitType() == Data::UnitType::Troop)
        HandleCombat(dt);
}

void Unit::SetupBehaviors() {
    const Data::CardData& card = *cardData;
    // A card's own component is used where it is, while a default one is added to this unit's
    // object.
    targetingBehavior.Set(card.HasCustomTargeting() ? *card.customTargetingBehavior
                                                    : CreateDefaultTargeting(card.targetingMode));
    attackBehavior.Set(card.HasCustomAttack() ? *card.customAttackBehavior : CreateDefaultAttack(card.attackType));
    targetFilter.Set(card.HasCustomFilter() ? *card.customTargetFilter : CreateDefaultFilter(card.targetFilter));
}

// Every mode picks the nearest enemy.
Component& Unit::CreateDefaultTargeting(Data::TargetingMode) {
    return Owner().Add<NearestTargeting>();
}

Component& Unit::CreateDefaultAttack(Data::AttackType type) {
    if (type == Data::AttackType::Melee)
        return Owner().Add<MeleeAttack>();
    return Owner().Add<RangedAttack>();
}

Component& Unit::CreateDefaultFilter(Data::TargetFilter filter) {
    if (filter == Data::TargetFilter::TowersOnly)
        return Owner().Add<TowersOnlyFilter>();
    if (filter == Data::TargetFilter::TroopsOnly)
        return Owner().Add<TroopsOnlyFilter>();
    return Owner().Add<BothTargetsFilter>();
}

// A target is held until it dies, even out of range and even when a nearer enemy turns up.
void Unit::HandleCombat(float dt) {
    retargetTimer -= dt;
    if (!IsValidTarget(currentTarget.Get())) {
        currentTarget = nullptr;
        // The timer also runs while a target is held, so after a long fight the next search comes
        // at once. After a search that found nothing, the next waits a quarter of a second.
        if (retargetTimer <= 0.0f) {
            currentTarget = FindTarget();
            retargetTimer = RetargetInterval;
        }
    }
    if (!currentTarget || attackCooldownTimer > 0.0f)
        return;
    // This measures between centres, whereas the search goes by bodies, so a large target can be
    // held before it can be hit. A range of 1.5 strikes up to 1.6.
    if (glm::distance(Owner().Position(), currentTarget->Position()) <= cardData->attackRange + RangeTolerance) {
        PerformAttack(*currentTarget);
        attackCooldownTimer = cardData->attackCooldown;
    }
}

SceneObject* Unit::FindTarget() const {
    const ITargetingBehavior* targeting = targetingBehavior.Get();
    return targeting ? targeting->SelectTarget(GetPotentialTargets(cardData->attackRange), &Owner()) : nullptr;
}

bool Unit::IsValidTarget(const SceneObject* target) const {
    const Unit* other = target ? target->Get<Unit>() : nullptr;
    if (!other || !other->IsAlive() || !Core::TeamExtensions::IsEnemyOf(team, other->team))
        return false;
    const ITargetFilter* filter = targetFilter.Get();
    // With no filter left, every living enemy will do.
    return !filter || filter->IsValidTarget(&Owner(), target);
}

void Unit::PerformAttack(SceneObject& target) {
    // Raised before the blow, which may be the target's last, so that listeners get its position
    // first.
    if (cardData->attackType == Data::AttackType::Melee)
        OnMeleeAttack.Raise(target.Position());
    const float damage = cardData->GetLeveledDamage();
    // If the attack component is gone, the damage is dealt directly.
    if (IAttackBehavior* attack = attackBehavior.Get())
        attack->ExecuteAttack(&Owner(), &target, damage);
    else if (Combatant* victim = Combatant::On(&target))
        victim->TakeDamage(damage);
}

void Unit::Die() {
    // Set before the event goes out, so that a listener which deals damage in turn cannot start a
    // second death.
    if (std::exchange(isDead, true))
        return;
    LeaveCells();
    // Listeners run while the object still stands, and may read its position and team.
    OnDied.Raise(*this);
    Owner().Destroy();
}

} // namespace Tavrin::Units
