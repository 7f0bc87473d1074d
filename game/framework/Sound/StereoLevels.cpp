/*
 * Turns an offset into a distance, the distance into a base level, and shares that level between
 * two channels by direction.
 */
#include "framework/Sound/StereoLevels.h"

#include <algorithm>
#include <cmath>

f32 baseLevel(f32 d, i32 range, i32 attenuation)
{
    const f32 r = static_cast<f32>(range);
    if (d <= 0.0f || attenuation == SoundAttenuation_Flat)
        return r;
    if (attenuation == SoundAttenuation_Linear) {
        // A range of 0 gives minus infinity here, which becomes 0.
        f32 v = (r - d) / r * 255.0f;
        return std::isnan(v) || v < 0.0f ? 0.0f : v;
    }
    if (attenuation == SoundAttenuation_InverseSquare)
        return r / (d * d) * 255.0f;
    return 0.0f;
}

namespace {
i32 toLevel(f32 v)
{
    // The negated test also sends NaN to 0.
    if (!(v > 0.0f))
        return 0;
    return v >= 255.0f ? 255 : static_cast<i32>(v);
}
} // namespace

void stereoLevels(f32 dx, f32 dy, i32 range, i32 attenuation, i32* left, i32* right)
{
    const f32 d = std::sqrt(dx * dx + dy * dy);
    const f32 v = baseLevel(d, range, attenuation);
    // There is no direction at distance zero, so both channels get the clamped range.
    if (d == 0.0f) {
        *left = *right = std::clamp(range, 0, 255);
        return;
    }
    if (v < 0.0f) {
        *left = *right = 0;
        return;
    }
    const f32 ux = dx / d;
    const f32 uy = std::fabs(dy / d);
    const f32 x = ux * v;
    const f32 y = uy * v;
    f32 a, b;
    if (ux > 0.0f) {
        a = y;
        b = x + y;
    } else {
        a = y - x;
        b = y;
    }
    // Dividing by n keeps left² + right² = v². Offset (3, 4) with linear range 10: v = 127.5, a =
    // 102, b = 178.5, levels 63 and 110.
    const f32 n = std::sqrt(a * a + b * b);
    if (n == 0.0f) {
        *left = toLevel(a * v);
        *right = toLevel(b * v);
    } else {
        *left = toLevel(a / n * v);
        *right = toLevel(b / n * v);
    }
}
