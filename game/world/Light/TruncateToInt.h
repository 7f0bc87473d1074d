#pragma once
// Truncation toward zero into an int, for positions and sizes that scripts
// and animation data can make NaN or larger than an int holds: converting
// those is undefined, so the caller learns that the value has no whole number.

#include "Core/Types.h"

#include <cmath>

inline bool truncateToInt(f64 v, i32& out)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return false;
    out = static_cast<i32>(v);
    return true;
}
