#pragma once
// A 64-bit result brought back into int's range, for sums and products of
// script amounts that may lie anywhere in int.

#include "Core/Types.h"

#include <algorithm>
#include <limits>

inline i32 saturateI32(i64 v)
{
    return i32(std::clamp<i64>(v, std::numeric_limits<i32>::min(), std::numeric_limits<i32>::max()));
}
