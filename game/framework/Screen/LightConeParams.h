#pragma once
// What the screen view reads of the hand light's cone, and the world's
// builder of its two triangle strips. The in-game scene fills the record from
// the player's light; the world registers the builder.

#include "Core/Types.h"

struct LightConeParams {
    i32 maxSteps = 0;  // march length of a ray, in pixels
    i32 edgeSteps = 0; // width of the soft band at an obstacle
    i32 angle = 0;     // the light's angle: 0 down, 90 left
    i32 rayCount = 0;
    f32 originX = 0.f; // map pixels
    f32 originY = 0.f;
    f32 z = 0.f;       // written into every vertex
    f32 depth = 0.f;   // sort key of both strips
    f32 viewOffsetX = 0.f; // the map scroll, which the drawer subtracts
    f32 viewOffsetY = 0.f;
};

// Writes the fan as two strips of 2n + 2 "GraUtil_VC" vertices (three floats
// in map units and a packed colour, red in the low byte), one per block. Each
// block is zeroed by the caller over (n + 5) x 32 bytes for n rays.
using LightConeBuilder = void (*)(const LightConeParams& params, void* strip1, void* strip2);
extern LightConeBuilder g_buildLightCone;
