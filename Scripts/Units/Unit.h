#pragma once

#include "Engine/Foundation/Event.h"
#include "Engine/Physics/Collider.h"
#include "Scripts/Combat/Combatant.h"
#include "Scripts/Combat/Interfaces/IAttackBehavior.h"
#include "Scripts/Combat/Interfaces/ITargetFilter.h"
#include "Scripts/Combat/Interfaces/ITargetingBehavior.h"
#include "Scripts/Core/Board/Layers.h"
#include "Scripts/Core/Board/Tile.h"

#include <array>
#include <span>
#include <vector>

namespace Tavrin::Units {

// A tower or a troop on the board: its card, its side, its health and its one death. A troop also fights from here,
// whatever state the match is in; it walks with `TroopMovement`, and a tower fires with a `TowerShooter`.
class Unit final : public Combat::Combatant {
public:
    // `position` is the lower-left cell of the footprint on which it is placed.
    void Initialize(Data::Card data, Core::Team unitTeam, Core::Cell position);

    const Data::Card& CardData() const { return cardData; }
    Core::Team Team() const override { return team; }
    Data::UnitType UnitType() const override { return cardData ? cardData->unitType : Data::UnitType::Troop; }
    // Where it was placed; it does not follow a troop's walk.
    Core::Cell GridPosition() const { return gridPosition; }
    void SetGridPosition(Core::Cell cell) { gridPosition = cell; }

    float CurrentHealth() const { return currentHealth; }
    float MaxHealth() const;
    bool IsAlive() const override { return currentHealth > 0.0f; }
    void TakeDamage(float damage) override;
    void Heal(float amount) { currentHealth = std::min(currentHealth + amount, MaxHealth()); }

    bool CanTarget(const Engine::SceneObject* target) const { return IsValidTarget(target); }
    // The enemies that it may attack whose bodies reach into the radius. Good until the next search by any unit.
    std::span<const Engine::Handle<Engine::SceneObject>> GetPotentialTargets(float radius) const;
    // What every search for units looks at: the units' own layer.
    static int CreateUnitFilter() { return Core::Layers::Units; }
    // Frees the cells on which it is recorded.
    void LeaveCells() const;

    Engine::Event<Unit&> OnDied;
    Engine::Event<Engine::Vec2> OnMeleeAttack; // With the target's position.

private:
    static constexpr float RetargetInterval = 0.25f;
    static constexpr float RangeTolerance = 0.1f;

    void OnFrame(float dt) override;

    void SetupBehaviors();
    Engine::Component& CreateDefaultTargeting(Data::TargetingMode mode);
    Engine::Component& CreateDefaultAttack(Data::AttackType type);
    Engine::Component& CreateDefaultFilter(Data::TargetFilter filter);

    void HandleCombat(float dt);
    Engine::SceneObject* FindTarget() const;
    bool IsValidTarget(const Engine::SceneObject* target) const;
    void PerformAttack(Engine::SceneObject& target);
    void Die();

    // A component seen through one of the behaviour interfaces. Empty once the component is gone, as a card's own may
    // be.
    template <class Interface>
    class Behavior {
    public:
        void Set(Engine::Component& source) {
            component = source;
            view = dynamic_cast<Interface*>(&source);
        }
        Interface* Get() const { return component ? view : nullptr; }

    private:
        Engine::Handle<Engine::Component> component;
        Interface* view = nullptr;
    };

    // Shared by all searches, so that none allocates.
    static inline std::array<Engine::Collider*, 128> overlapBuffer{};
    static inline const int overlapFilter = CreateUnitFilter();
    static inline std::vector<Engine::Handle<Engine::SceneObject>> candidates;

    Data::Card cardData;
    Core::Team team = Core::Team::Neutral;
    float currentHealth = 0.0f;
    Core::Cell gridPosition{0, 0};
    Behavior<Combat::ITargetingBehavior> targetingBehavior;
    Behavior<Combat::IAttackBehavior> attackBehavior;
    Behavior<Combat::ITargetFilter> targetFilter;
    Engine::Handle<Engine::SceneObject> currentTarget;
    float attackCooldownTimer = 0.0f;
    float retargetTimer = 0.0f;
    bool isInitialized = false;
    bool isDead = false;
};

} // namespace Tavrin::Units
