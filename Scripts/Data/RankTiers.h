#pragma once

#include "Engine/Foundation/Color.h"

#include <array>
#include <string>
#include <string_view>

namespace Tavrin::Data {

// Gives every rating a rank such as "GOLD II" and a colour. Each tier but the highest has three divisions.
class RankTiers {
public:
    struct Tier {
        std::string_view Name;
        int Floor;
        Engine::Color Color;
    };

    struct Rank {
        std::string Name; // With the division.
        std::string Tier;
        Engine::Color Color;
        int FloorElo = 0;
        int NextRankElo = 0;
    };

    static constexpr std::array<Tier, 7> Tiers = {{
        {"BRONZE", 500, {0.8f, 0.5f, 0.2f}},
        {"SILVER", 800, {0.75f, 0.78f, 0.82f}},
        {"GOLD", 1100, {1.0f, 0.79f, 0.29f}},
        {"PLATINUM", 1400, {0.5f, 0.91f, 0.87f}},
        {"DIAMOND", 1700, {0.5f, 0.71f, 1.0f}},
        {"MASTER", 2000, {0.78f, 0.5f, 1.0f}},
        {"GRANDMASTER", 2300, {1.0f, 0.42f, 0.42f}},
    }};
    static constexpr std::array<std::string_view, 3> Divisions = {"III", "II", "I"};
    static constexpr int DivisionWidth = 100;

    static Rank GetRank(int elo);
    // A change of division counts.
    static bool WasPromoted(int oldElo, int newElo);
    static bool WasDemoted(int oldElo, int newElo);
};

} // namespace Tavrin::Data
