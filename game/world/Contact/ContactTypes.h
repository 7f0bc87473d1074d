#pragma once
// Points of the contact tests: map pixels, y growing downward.

#include "Core/Types.h"

struct ContactPoint {
    f32 x = 0.0f;
    f32 y = 0.0f;
};
