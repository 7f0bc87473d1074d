#include "world/Map/MapZoom.h"

// No map carries a camera yet.
bool currentMapZoom(f32*) { return false; }
