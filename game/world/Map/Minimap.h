#pragma once
// The explored cells of the area maps, kept in the game flags: a grid of
// 64 x 64 cells over a fixed rectangle of map pixels, one flag a cell. Map
// 1006 has a grid of its own; every other map uses the main grid.

#include "Core/Types.h"

// The column (row) of map x (y) in the current grid; -1 outside it (its
// edges are outside).
i32 getMinimapCellX(f32 x);
i32 getMinimapCellY(f32 y);
bool isInMinimapArea(f32 x, f32 y);
// Whether cell (cx, cy) of the current grid is explored. Only the cell's
// index cy x 64 + cx is bounded, so a column past the edge reads on into
// the next row.
bool isMinimapCellVisited(i32 cx, i32 cy);
// Marks the cell under map position (x, y) as explored; only while the
// second protagonist is played and once the game has reached flag 10300.
void markMinimapCellVisited(f32 x, f32 y);
