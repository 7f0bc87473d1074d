#pragma once
// The steps that step functions hand back to a script instead of moving the
// character: a script passes them on to a mover. Only x and y take part.

#include "Core/Types.h"

#include <lua.hpp>

class CCharacter;

struct StepVector {
    f32 x = 0.0f;
    f32 y = 0.0f;
};

// The step of `length` from the character toward (px, py); (0, 0) on the point.
StepVector stepToward(const CCharacter& c, f32 px, f32 py, f32 length);

// Routes are planned only toward targets nearer than this; a route whose end
// lies farther than kRouteStale from the target no longer leads there.
constexpr f32 kRoutePlanRange = 960.0f;
constexpr f32 kRouteStale = 64.0f;

// The step of `length` along the character's route (which must not be
// empty): a first point nearer than 10 pixels counts as reached and is
// removed, and the next one, when there is one, is aimed at instead.
StepVector stepAlongRoute(CCharacter& c, f32 length);

// Two numbers, x first.
void pushStep(lua_State* L, StepVector step);
