#pragma once

#include "Engine/Foundation/Color.h"
#include "Scripts/Data/CardData.h"
#include "Scripts/Data/EloSystem.h"
#include "Scripts/Data/MetaGame.h"

namespace Tavrin::Data {

// A hand-made description of a player, in card records rather than names. The game itself keeps a `PlayerProfile`.
struct PlayerSettings {
    static constexpr int MinDeckSize = MetaGame::MinDeckSize;
    static constexpr int MaxDeckSize = MetaGame::MaxDeckSize;

    // In per cent.
    float GetWinRate() const;
    bool IsDeckValid() const;
    // `rankChange` is added whatever the result, so a loss passes a negative one.
    void RecordGameResult(bool won, int rankChange);
    bool OwnsCard(const Card& card) const;
    // Logs an error and keeps the old deck when the new one has the wrong size or a card that is not owned.
    bool SetDeck(CardList newDeck);

    Engine::Color preferredTeamColor{0, 0, 1, 1};
    CardList currentDeck = CardList(MinDeckSize);
    CardList ownedCards;
    int playerRank = EloSystem::StartingRating;
    int gamesPlayed = 0;
    int wins = 0;
    int losses = 0;
};

} // namespace Tavrin::Data
