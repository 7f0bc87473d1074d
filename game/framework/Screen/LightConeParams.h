#pragma once
// What the screen view reads of the hand light's cone, and the world's
// builder of its two triangle strips. The in-game scene fills the record from
// the player's light; the world registers the builder.

#include "Core/Types.h"

struct LightConeParams {
    i32 rayCount = 0;
    f32 depth = 0.f; // sort key of both strips
    f32 viewOffsetX = 0.f;
    f32 viewOffsetY = 0.f;
};

// Writes the fan as two strips of 2n + 2 "GraUtil_VC" vertices (three floats
// in map units and a packed colour, red in the low byte), one per block. Each
// block is zeroed by the caller over (n + 5) x 32 bytes for n rays.
using LightConeBuilder = void (*)(const LightConeParams& params, void* strip1, void* strip2);
extern LightConeBuilder g_buildLightCone;
