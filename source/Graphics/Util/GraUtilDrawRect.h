#pragma once
// Filled rectangles through the utility drawing, into one chosen draw context.

#include "Core/Types.h"

class CDrawContext;

// The context graUtilDrawRect draws into; null until a scene sets it.
extern CDrawContext* g_graUtilTarget;
// The program index used for -1.
extern i32 g_graUtilDefaultProgram;

// Records a rectangle from (x, y) of width x height at depth z in `colour`
// (packed RGBA, red in the low byte) with utility program `programIndex`
// (-1 for the default) as a strip keyed by z. The target's world and
// view-projection matrices place it. Nothing without a target with an open
// pass, without frame-arena memory or for an index outside the table.
void graUtilDrawRect(f32 x, f32 y, f32 z, f32 width, f32 height, u32 colour, i32 programIndex);
