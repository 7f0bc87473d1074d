#pragma once
// The zoom of the current map's camera, for what draws over the map in
// screen units and must follow its zoom.

#include "Core/Types.h"

// False (zoom untouched) without a current map.
bool currentMapZoom(f32* zoom);
