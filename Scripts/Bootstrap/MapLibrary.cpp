/*
 * Turns a map number into the wall cells of a board. A layout is a list of straight pieces, which
 * are walked cell by cell, mirrored top to bottom, and filtered through AddIfValid.
 */
#include "Scripts/Bootstrap/MapLibrary.h"

#include <algorithm>
#include <array>

namespace Tavrin::Bootstrap {

using Core::Cell;

namespace {

// A straight run of cells, both ends included.
struct Piece {
    Cell first;
    Cell last;
};

Piece Row(int y, int x0, int x1) {
    return {{x0, y}, {x1, y}};
}
Piece Col(int x, int y0, int y1) {
    return {{x, y0}, {x, y1}};
}

// Columns run from 0 to 24, so the layouts suit a board 25 cells wide; on a narrower one the cells
// outside are dropped.
const std::array<std::vector<Piece>, MapLibrary::MapCount> Layouts{{
    {Row(14, 0, 7), Row(14, 17, 24)}, // Side bars.
    {Row(13, 8, 16), Row(14, 8, 16)}, // A middle block.
    {Row(11, 3, 6), Row(12, 3, 6), Row(11, 11, 13), Row(12, 11, 13), Row(11, 18, 21), Row(12, 18, 21)}, // Three blocks.
    {Row(14, 0, 8), Row(14, 16, 24), Row(10, 10, 14)}, // A guarded gate.
    {Col(7, 10, 16), Col(17, 10, 16)},                 // Posts.
    {Row(9, 2, 8), Row(12, 16, 22), Row(15, 8, 14)},   // Staggered bars.
    {Col(12, 11, 16), Row(13, 7, 17)},                 // A cross.
    {Row(16, 8, 16), Col(8, 14, 16), Col(16, 14, 16)}, // A bar on legs.
}};

void AddIfValid(std::vector<Cell>& cells, Cell cell, int width, int height) {
    const bool fits =
        cell.x >= 0 && cell.x < width && cell.y >= MapLibrary::SafeRows && cell.y < height - MapLibrary::SafeRows;
    // Pieces may overlap: the cross has cell (12, 13) in both its bars. A middle row is also its
    // own mirror image, as row 14 is at height 29.
    if (fits && std::find(cells.begin(), cells.end(), cell) == cells.end())
        cells.push_back(cell);
}

} // namespace

std::vector<Cell> MapLibrary::GetWallCells(int mapIndex, int width, int height) {
    std::vector<Cell> cells;
    // The second modulo brings negative numbers into range: -1 gives (-1 + 8) % 8 = 7, the last
    // map.
    for (const Piece& piece : Layouts[(mapIndex % MapCount + MapCount) % MapCount]) {
        for (int y = piece.first.y; y <= piece.last.y; ++y) {
            for (int x = piece.first.x; x <= piece.last.x; ++x) {
                AddIfValid(cells, {x, y}, width, height);
                // At height 40, row 14 is mirrored to row 25.
                AddIfValid(cells, {x, height - 1 - y}, width, height);
            }
        }
    }
    return cells;
}

} // namespace Tavrin::Bootstrap
