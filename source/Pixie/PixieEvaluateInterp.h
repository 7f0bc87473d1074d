#pragma once
// Interpolation between two keyframes: the weight of the later key for each
// interpolation kind, and the blends of values and packed colours.

#include "Core/Types.h"

// The weight p of key B (key A's weight is 1 - p) for kind `kind` with
// parameter `param`, `t` frames past key A of a stretch of `span` frames
// (the whole frames between the keys). Kinds 0 and 1, and a stretch of 0,
// hold key A (p = 0); 3 eases out, 4 eases in, 5 and 6 are exponential
// curves (linear for parameter 0, their limit), every other kind is linear.
f32 pixieInterpWeight(u8 kind, u32 param, f32 t, i32 span);

inline f32 pixieLerp(f32 a, f32 b, f32 p) { return a * (1.0f - p) + b * p; }

// One colour byte: truncated toward zero and held within 0-255.
u8 pixieLerpByte(u8 a, u8 b, f32 p);
// Each of the four bytes of a packed colour blended on its own.
u32 pixieLerpColour(u32 a, u32 b, f32 p);
// A float colour channel truncated toward zero and held within 0-255.
u8 pixieClampByte(f32 v);
