#pragma once
// Scripts count in frames of 1/30 s; the game runs at g_frameRate.

#include "Core/Timer/VirtualVBlank.h"
#include "Core/Types.h"

#include <cstdint>

inline f32 charaFrameScale() { return f32(g_frameRate.load()) / 30.0f; }

// A limit given in 30-per-second frames, in whole frames at g_frameRate.
// Table values can be any int: a product past an int's range is held at its end.
inline i32 charaFrameLimit(f32 frames)
{
    const f32 v = frames * charaFrameScale();
    if (v != v)
        return 0;
    if (v >= 2147483648.0f)
        return INT32_MAX;
    if (v <= -2147483648.0f)
        return INT32_MIN;
    return i32(v);
}
