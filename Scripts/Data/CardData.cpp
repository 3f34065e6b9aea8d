/*
 * Answers what a card's plain fields do not tell directly: its picture, which custom behaviours
 * really fit their slots, and its name in a list. Null cards are allowed throughout the name
 * functions.
 */
#include "Scripts/Data/CardData.h"

#include "Engine/Graphics/SpriteRenderer.h"
#include "Scripts/Combat/Interfaces/IAttackBehavior.h"
#include "Scripts/Combat/Interfaces/ITargetFilter.h"
#include "Scripts/Combat/Interfaces/ITargetingBehavior.h"

namespace Tavrin::Data {

const Engine::Sprite* CardData::UnitPicture() const {
    const auto* renderer = unitPrefab ? unitPrefab->GetInChildren<Engine::SpriteRenderer>() : nullptr;
    return renderer ? renderer->sprite : nullptr;
}

bool CardData::HasCustomTargeting() const {
    // The cast gives null both for a null pointer and for a component of another kind, so either
    // counts as no custom targeting.
    return dynamic_cast<Combat::ITargetingBehavior*>(customTargetingBehavior.Get());
}

bool CardData::HasCustomAttack() const {
    return dynamic_cast<Combat::IAttackBehavior*>(customAttackBehavior.Get());
}

bool CardData::HasCustomFilter() const {
    return dynamic_cast<Combat::ITargetFilter*>(customTargetFilter.Get());
}

// The view points into the card's own string, so it must not outlive the card or a change of its
// name.
std::string_view NameOf(const Card& card) {
    return card ? std::string_view(card->cardName) : std::string_view();
}

std::vector<std::string> NamesOf(const CardList& cards) {
    std::vector<std::string> names;
    names.reserve(cards.size());
    // A null card adds an empty name, which keeps positions in step with `cards`.
    for (const Card& card : cards)
        names.emplace_back(NameOf(card));
    return names;
}

Card FindCard(const CardList& cards, std::string_view cardName) {
    for (const Card& card : cards) {
        if (card && card->cardName == cardName)
            return card;
    }
    return nullptr;
}

} // namespace Tavrin::Data
