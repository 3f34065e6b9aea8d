#pragma once

#include "Scripts/Core/Board/GridManager.h"

namespace Tavrin::Bootstrap::Arena {

// The board with its tiles, cloned from the template if there is one.
Core::GridManager& CreateGrid(Engine::SceneObject* tilePrefab);

// Four invisible walls that close the board from outside, corners included.
void CreateWalls(const Core::GridManager& board);

// Draws a map at random, records it in the match context, blocks its cells and covers them with a few invisible boxes.
void CreateMapWalls(Core::GridManager& board);

} // namespace Tavrin::Bootstrap::Arena
