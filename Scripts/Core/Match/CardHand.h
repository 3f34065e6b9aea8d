#pragma once

#include "Engine/Foundation/Event.h"
#include "Scripts/Data/CardData.h"

namespace Tavrin::Core {

// The cards that one side can play now. There is no deck order and no discard pile: each draw picks at random among the
// collection's cards that are not in the hand, the one just played included.
class CardHand final : public Engine::Component {
public:
    Data::CardList CurrentHand() const { return currentHand; }
    int HandSize() const { return handSize; }
    Data::Card GetCardAt(int index) const;
    // -1 when it is not in the hand.
    int GetCardIndex(const Data::Card& card) const;
    bool HasCard(const Data::Card& card) const { return GetCardIndex(card) >= 0; }

    // Deals only into an empty hand; cards that are already held stay playable.
    void SetCardCollection(Data::CardList collection);
    void InitializeHand();
    void ResetHand() { InitializeHand(); }
    // Takes the card out of the hand and draws its replacement.
    bool PlayCard(Data::Card card);

    Engine::Event<Data::CardList> OnHandChanged;
    Engine::Event<Data::Card> OnCardPlayed;
    Engine::Event<Data::Card> OnCardDrawn;

private:
    void OnStart() override { InitializeHand(); }

    void DrawCard();

    int handSize = 4;
    Data::CardList cardCollection;
    Data::CardList currentHand;
};

} // namespace Tavrin::Core
