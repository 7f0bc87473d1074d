#pragma once
// Map positions as whole numbers for block and cell arithmetic. A position
// that is not finite or lies beyond +-2^30 pixels has no block: converting
// it would be undefined, and no area is that large.

#include "Core/Types.h"

#include <cmath>

namespace mapcoord {

constexpr f32 kLimit = 1073741824.0f; // 2^30

// The position truncated toward zero; false when it has no block.
inline bool whole(f32 v, i64& out)
{
    if (!std::isfinite(v) || v > kLimit || v < -kLimit)
        return false;
    out = static_cast<i64>(v);
    return true;
}

// Truncated toward zero, 0 for a position that has no block (camera values).
inline i32 wholeOrZero(f32 v)
{
    i64 w = 0;
    return whole(v, w) ? static_cast<i32>(w) : 0;
}

} // namespace mapcoord
