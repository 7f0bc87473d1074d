/*
 * Gives the later key's weight for an interpolation kind and blends colour bytes with it. The
 * weight is not clamped to 0-1; only the blended bytes are held in range.
 */
#include "Pixie/PixieEvaluateInterp.h"

#include <cmath>

f32 pixieInterpWeight(u8 kind, u32 param, f32 t, i32 span)
{
    if (kind <= 1 || span == 0)
        return 0.0f;
    // Halfway, u is 0.5: with param 10 the exponent is 2, so kind 3 gives 0.75 and kind 4 gives
    // 0.25.
    const f32 u = t / f32(span);
    const f32 n = f32(param);
    switch (kind) {
    case 3:
        return 1.0f - std::pow(1.0f - u, 1.0f + n / 10.0f);
    case 4:
        return std::pow(u, 1.0f + n / 10.0f);
    case 5:
        // (n + 1)^x - 1 over n tends to x as n goes to 0.
        return param == 0 ? u : 1.0f - (std::pow(n + 1.0f, 1.0f - u) - 1.0f) / n;
    case 6:
        return param == 0 ? u : (std::pow(n + 1.0f, u) - 1.0f) / n;
    default:
        return u;
    }
}

u8 pixieClampByte(f32 v)
{
    // Written as a negation so that NaN also gives 0 instead of reaching the cast.
    if (!(v > 0.0f))
        return 0;
    if (v >= 255.0f)
        return 255;
    return u8(v);
}

u8 pixieLerpByte(u8 a, u8 b, f32 p) { return pixieClampByte(pixieLerp(f32(a), f32(b), p)); }

u32 pixieLerpColour(u32 a, u32 b, f32 p)
{
    u32 out = 0;
    for (u32 shift = 0; shift < 32; shift += 8)
        out |= u32(pixieLerpByte(u8(a >> shift), u8(b >> shift), p)) << shift;
    return out;
}
