#pragma once

#include "Engine/Foundation/Json.h"
#include "Engine/Scene/Component.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Tavrin::Core {

// Fetches the top of the global ranking and the player's own place in it. Guests may ask too.
class LeaderboardService {
public:
    struct Entry {
        std::string name;
        int elo = 0;
        int games = 0;

        void Describe(Engine::JsonFields& field);
    };

    struct Board {
        bool ok = false;
        std::vector<Entry> players; // Best first.
        int myRank = 0;             // From 1; the player is not placed unless it is positive.
        int myElo = 0;

        void Describe(Engine::JsonFields& field);
    };

    using Handler = std::function<void(const std::optional<Board>&)>;

    // Calls `onDone` once, with nothing after any kind of failure, unless `host` is destroyed first.
    static void Fetch(Engine::Handle<Engine::Component> host, Handler onDone);
};

} // namespace Tavrin::Core
