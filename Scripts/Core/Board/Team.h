#pragma once

#include "Engine/Foundation/Color.h"

#include <cstdint>
#include <string_view>

namespace Tavrin::Core {

// The side of a tile, unit, projectile or player. Blue is always the local player and Red the computer.
enum class Team : std::int32_t { Neutral, Blue, Red };

// How sides relate. Neutral is nobody's enemy and nobody's ally.
class TeamExtensions {
public:
    static constexpr Engine::Color Grey{0.5f, 0.5f, 0.5f, 1};

    static constexpr Team GetOpposite(Team team) { return Choose(team, Team::Red, Team::Blue, Team::Neutral); }
    static constexpr bool IsEnemyOf(Team team, Team other) {
        return team != Team::Neutral && other != Team::Neutral && team != other;
    }
    static constexpr bool IsAllyOf(Team team, Team other) { return team != Team::Neutral && team == other; }

    static constexpr Engine::Color GetColor(Team team, Engine::Color playerColor, Engine::Color opponentColor) {
        return Choose(team, playerColor, opponentColor, Grey);
    }

    static constexpr std::string_view GetName(Team team) {
        return Choose<std::string_view>(team, "Blue", "Red", "Neutral");
    }

    // The one of three values that belongs to the side.
    template <class T>
    static constexpr T Choose(Team team, T blue, T red, T neutral) {
        return team == Team::Blue ? blue : team == Team::Red ? red : neutral;
    }
};

} // namespace Tavrin::Core
