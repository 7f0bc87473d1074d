#pragma once
// The explored cells of the area maps, kept in the game flags.

#include "Core/Types.h"

// Marks the cell under map position (x, y) as explored.
void markMinimapCellVisited(f32 x, f32 y);
