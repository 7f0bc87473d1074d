#pragma once
// The graphics start-up and the per-frame graphics housekeeping.

#include "Core/Types.h"
#include "Graphics/GraInitParams.h"

// Builds the graphics layer; null params take the defaults. 0 on success,
// non-zero when the device did not start (its message has been shown).
i32 graInit(GraInitParams* params);
// Ages the release queue and the texture copies, then moves the frame arena on. 0.
i32 graFrame();
