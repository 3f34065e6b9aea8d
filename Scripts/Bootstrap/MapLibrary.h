#pragma once

#include "Scripts/Core/Board/Tile.h"

#include <vector>

namespace Tavrin::Bootstrap {

// The wall layouts of the maps. Each is drawn for the lower half of the board and mirrored, so both sides always face
// the same obstacles.
class MapLibrary {
public:
    static constexpr int MapCount = 8;
    // The rows at either end that never hold a wall.
    static constexpr int SafeRows = 8;

    // Each cell once, followed by its mirror image. Any index is taken round to one of the maps.
    static std::vector<Core::Cell> GetWallCells(int mapIndex, int width, int height);
};

} // namespace Tavrin::Bootstrap
