#pragma once
// Glyph positions and sizes are worked out in floats from what scripts give
// a window: any position of the 32-bit range, any scale (NaN, infinities,
// 1e30). Converting them truncates toward zero and holds the result inside
// the 32-bit range, NaN as 0, so a window far off the screen lays out off
// the screen instead of converting out of range.

#include "Core/Types.h"

#include <cmath>
#include <limits>

inline i32 glyphInt(f32 v)
{
    if (std::isnan(v))
        return 0;
    if (v >= 2147483648.0f)
        return std::numeric_limits<i32>::max();
    if (v <= -2147483648.0f)
        return std::numeric_limits<i32>::min();
    return static_cast<i32>(v);
}
