#pragma once

#include <string>

namespace Tavrin::Core {

// A ranked opponent made up on the device, for when the backend supplies none.
struct Bot {
    std::string Name;
    std::string Deck; // Card names, joined with ",".
    int Levels = 1;
    int Elo = 0;
};

// A bot with a full deck and a rating close to the given one.
Bot GenerateBot(int nearElo);

} // namespace Tavrin::Core
