#include "world/Map/Minimap.h"

// No area has cells to mark yet.
void markMinimapCellVisited(f32, f32) {}
