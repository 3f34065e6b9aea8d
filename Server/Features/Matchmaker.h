#pragma once

#include "Server/Features/Call.h"

#include <random>

namespace Tavrin::Server {

// Finds the opponent for a ranked match. Nobody waits in the queue: the computer plays the opponent's side, so any
// player whose deck is on record will do, and failing that a bot is made up. Used by the writing thread alone.
class Matchmaker {
public:
    explicit Matchmaker(std::uint32_t seed) : random(seed) {}

    Answer Queue(Call& call);

private:
    struct Opponent {
        std::string name;
        int elo;
        bool isBot;
        std::string deck;
        int level;
    };

    std::optional<int> DrawRating(Call& call, int myElo);
    Opponent DrawPlayer(Call& call, int elo);
    Opponent MakeBot(int myElo);

    template <typename T>
    T Between(T low, T high) {
        return std::uniform_int_distribution<T>(low, high)(random);
    }

    std::mt19937 random;
};

} // namespace Tavrin::Server
