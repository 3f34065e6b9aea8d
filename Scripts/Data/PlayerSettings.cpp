/*
 * Checks and changes a player described by card records. A deck is accepted as a whole or not at
 * all, since `SetDeck` looks at size and ownership before it replaces anything. The results of
 * games go into saturating counters, and the rank stops at 0.
 */
#include "Scripts/Data/PlayerSettings.h"

#include "Engine/Foundation/Log.h"
#include "Engine/Foundation/Saturating.h"

#include <algorithm>

namespace Tavrin::Data {

using namespace Engine;

namespace {

bool HasDeckSize(const CardList& cards) {
    return cards.size() >= PlayerSettings::MinDeckSize && cards.size() <= PlayerSettings::MaxDeckSize;
}

bool Contains(const CardList& cards, const Card& card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

} // namespace

float PlayerSettings::GetWinRate() const {
    return WinPercentage(wins, gamesPlayed);
}

bool PlayerSettings::IsDeckValid() const {
    // A new object has a deck of five empty places. Its size is right, so only the search for an
    // empty entry shows that no deck has been chosen.
    return HasDeckSize(currentDeck) && !Contains(currentDeck, nullptr);
}

void PlayerSettings::RecordGameResult(bool won, int rankChange) {
    gamesPlayed = SaturatingAdd(gamesPlayed, 1);
    int& tally = won ? wins : losses;
    tally = SaturatingAdd(tally, 1);
    // The sign is the caller's: -16 takes 1000 to 984, and -50 takes 30 to 0.
    playerRank = std::max(0, SaturatingAdd(playerRank, rankChange));
}

bool PlayerSettings::OwnsCard(const Card& card) const {
    return card && Contains(ownedCards, card);
}

bool PlayerSettings::SetDeck(CardList newDeck) {
    if (!HasDeckSize(newDeck)) {
        Log::Error("Deck must contain between {} and {} cards!", MinDeckSize, MaxDeckSize);
        return false;
    }
    for (const Card& card : newDeck) {
        // Refuses an empty entry as well, hence the check for null in the message below.
        if (!OwnsCard(card)) {
            Log::Error("Player does not own card: {}", card ? card->cardName : "");
            return false;
        }
    }
    currentDeck = std::move(newDeck);
    return true;
}

} // namespace Tavrin::Data
