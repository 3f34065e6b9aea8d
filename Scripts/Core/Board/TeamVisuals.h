/*
 * Holds the palette as compile-time constants and picks from it by side.
 */
#pragma once

#include "Scripts/Core/Board/Team.h"

namespace Tavrin::Core {

// The fixed colours of the ground and of the two sides.
class TeamVisuals {
public:
    static constexpr Engine::Color BlueTile{0.24f, 0.34f, 0.56f, 1};
    static constexpr Engine::Color RedTile{0.58f, 0.29f, 0.27f, 1};
    static constexpr Engine::Color NeutralTile{0.22f, 0.23f, 0.27f, 1};
    // Belongs to no side, so `GetTileColor` never returns it; the board applies it to blocked
    // cells itself.
    static constexpr Engine::Color WallTile{0.55f, 0.57f, 0.63f, 1};
    static constexpr Engine::Color BlueUnit{0.35f, 0.6f, 1, 1};
    static constexpr Engine::Color RedUnit{1, 0.38f, 0.32f, 1};

    // Neutral has no unit colour here and gets `TeamExtensions::Grey`.
    static constexpr Engine::Color GetUnitColor(Team team) { return TeamExtensions::GetColor(team, BlueUnit, RedUnit); }
    static constexpr Engine::Color GetTileColor(Team team) {
        return TeamExtensions::Choose(team, BlueTile, RedTile, NeutralTile);
    }
};

} // namespace Tavrin::Core
