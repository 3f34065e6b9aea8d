/*
 * Keeps a hand filled by random draws from a collection. Dealing and playing both go through
 * `DrawCard`, which passes over cards already held, so the hand has no duplicates. A draw that
 * finds nothing logs a warning and leaves the hand shorter.
 */
#include "Scripts/Core/Match/CardHand.h"

#include "Engine/Foundation/Log.h"
#include "Engine/Foundation/Random.h"

#include <algorithm>

namespace Tavrin::Core {

using Data::Card;
using Engine::Log;

Card CardHand::GetCardAt(int index) const {
    return index >= 0 && index < static_cast<int>(currentHand.size()) ? currentHand[index] : nullptr;
}

int CardHand::GetCardIndex(const Card& card) const {
    const auto found = std::find(currentHand.begin(), currentHand.end(), card);
    return found == currentHand.end() ? -1 : static_cast<int>(found - currentHand.begin());
}

void CardHand::SetCardCollection(Data::CardList collection) {
    cardCollection = std::move(collection);
    // An equal size is too small as well: with four cards and a hand of four, the card just played
    // is the only one left to draw.
    if (static_cast<int>(cardCollection.size()) <= handSize)
        Log::Warning("Card collection ({}) should be larger than hand size ({}) or draws will starve.",
                     cardCollection.size(), handSize);
    // Catches up on the deal when `OnStart` ran before there was a collection.
    if (currentHand.empty() && !cardCollection.empty())
        InitializeHand();
}

void CardHand::InitializeHand() {
    currentHand.clear();
    for (int i = 0; i < handSize; ++i)
        DrawCard();
    OnHandChanged.Raise(currentHand);
    Log::Info("Hand initialized with {} cards", currentHand.size());
}

bool CardHand::PlayCard(Card card) {
    if (!HasCard(card)) {
        Log::Warning("Card {} is not in hand!", Data::NameOf(card));
        return false;
    }
    // The card must leave before the draw to be eligible again. `OnCardPlayed` finds the hand one
    // short, `OnHandChanged` finds it refilled.
    std::erase(currentHand, card);
    OnCardPlayed.Raise(card);
    DrawCard();
    OnHandChanged.Raise(currentHand);
    return true;
}

void CardHand::DrawCard() {
    if (cardCollection.empty()) {
        Log::Warning("Card collection is empty! Cannot draw.");
        return;
    }
    Data::CardList drawable = cardCollection;
    std::erase_if(drawable, [this](const Card& card) { return HasCard(card); });
    if (drawable.empty()) {
        Log::Warning("All cards are already in hand! Cannot draw.");
        return;
    }
    // Refers into the local copy, so it stays valid while the hand grows and listeners run.
    const Card& card = drawable[Engine::Random::Index(drawable.size())];
    currentHand.push_back(card);
    OnCardDrawn.Raise(card);
    Log::Info("Drew card: {}", Data::NameOf(card));
}

} // namespace Tavrin::Core
