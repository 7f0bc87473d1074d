#pragma once
// The colour the darkness pass clears to: the current map's darkness colour
// (packed, red in the low byte) when a map is loaded, else `fallback`.

#include "Core/Types.h"

u32 currentDarknessColour(u32 fallback);
