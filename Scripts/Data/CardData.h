#pragma once

#include "Engine/Graphics/Sprite.h"
#include "Engine/Scene/SceneObject.h"

#include <memory>
#include <string>
#include <vector>

namespace Tavrin::Data {

enum class UnitType { Tower, Troop };
enum class TargetFilter { TroopsOnly, TowersOnly, Both };
enum class AttackType { Melee, Ranged, Special };
enum class TargetingMode { Nearest, Fixed, LowestHealth, HighestThreat, FirstPlaced, LastPlaced, Custom };

// One card: its cost, the unit that it puts on the board, that unit's statistics at level 1, and the card's level.
// Hands know a card by its identity; decks and stored progress know it by its name.
struct CardData {
    // Health and damage rise by a tenth with every level.
    static constexpr float LevelScaleAt(int level) {
        return static_cast<float>(static_cast<long long>(level) - 1) * 0.1f + 1.0f;
    }

    float LevelScale() const { return LevelScaleAt(level); }
    float GetLeveledHealth() const { return maxHealth * LevelScale(); }
    float GetLeveledDamage() const { return damage * LevelScale(); }

    // The picture that the template shows, if there is one.
    const Engine::Sprite* UnitPicture() const;

    // A slot counts only while it holds a live component of the matching kind.
    bool HasCustomTargeting() const;
    bool HasCustomAttack() const;
    bool HasCustomFilter() const;

    std::string name; // The identifier: the card's name without blanks.
    std::string cardName = "New Card";
    std::string description;
    int energyCost = 1;
    const Engine::Sprite* cardIcon = nullptr;
    UnitType unitType = UnitType::Troop;
    Engine::Vec2i gridSize{1, 1};
    Engine::Handle<Engine::SceneObject> unitPrefab;
    float maxHealth = 100.0f;
    float damage = 10.0f;        // A tower's is only shown: its projectiles carry their own.
    float attackRange = 3.0f;    // Tiles.
    float attackCooldown = 1.0f; // Seconds.
    float moveSpeed = 1.0f;      // Tiles a second.
    TargetFilter targetFilter = TargetFilter::Both;
    AttackType attackType = AttackType::Ranged;
    TargetingMode targetingMode = TargetingMode::Nearest;
    // These replace the default behaviours, and are shared by all of the card's units.
    Engine::Handle<Engine::Component> customTargetingBehavior;
    Engine::Handle<Engine::Component> customAttackBehavior;
    Engine::Handle<Engine::Component> customTargetFilter;
    // Reserved for special abilities.
    Engine::Handle<Engine::Component> abilityScript;
    std::string abilityParameters;
    int level = 1;
    int experience = 0;
};

// Cards are shared, since a hand or a unit may outlive the collection that it came from.
using Card = std::shared_ptr<CardData>;
using CardList = std::vector<Card>;

// Empty for no card.
std::string_view NameOf(const Card& card);
std::vector<std::string> NamesOf(const CardList& cards);
// The first card of that name, or none.
Card FindCard(const CardList& cards, std::string_view cardName);

} // namespace Tavrin::Data
