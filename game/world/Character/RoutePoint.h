#pragma once
// A point in map pixels; routes, wander points and the player's trail are made of them.

#include "Core/Types.h"

struct RoutePoint {
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 z = 0.0f;
};
