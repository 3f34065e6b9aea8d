#pragma once

#include "Server/Features/Ladder.h"
#include "Server/Features/OpenMatches.h"

#include <mutex>
#include <random>

namespace Tavrin::Server {

// Finds the opponent for a ranked match. Nobody waits in the queue: the computer plays the opponent's side, so any
// player whose deck is on record will do, and failing that a bot is made up. Safe to use from any thread.
class Matchmaker {
public:
    explicit Matchmaker(std::uint32_t seed) : random(seed) {}

    // Once, before any other use.
    void Load(Database& db);

    // For a result that is on disk, which also closes the player's open match.
    void OnResult(Ladder::Rung rung);

    // Answers with the player's open match if there is one. Otherwise finds the opponent on a reading connection, and
    // leaves the recording of the deck and the match to the change.
    Plan PlanQueue(Call& call);

private:
    struct Opponent {
        std::string name;
        int elo;
        bool isBot;
        std::string deck;
        int level;
    };

    void RecordDeck(Call& call, int myElo);
    std::optional<Opponent> DrawPlayer(Call& call, int myElo);
    Opponent MakeBot(int myElo);

    auto Pick(const auto& choices) {
        return choices[std::uniform_int_distribution<std::size_t>(0, choices.size() - 1)(random)];
    }

    OpenMatches open;

    std::mutex mutex; // for the two below
    std::mt19937 random;
    Ladder candidates; // the players with a deck on record
};

} // namespace Tavrin::Server
