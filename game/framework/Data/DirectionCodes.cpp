#include "framework/Data/DirectionCodes.h"

#include <cmath>

namespace {

constexpr f32 kDiagonal = 0.7071f;

// Indexed by code 0 to 9; 0 and 5 have no direction.
constexpr DirVector kVectors[10] = {
    {0.0f, 0.0f},
    {-kDiagonal, kDiagonal},  // 1 down-left
    {0.0f, 1.0f},             // 2 down
    {kDiagonal, kDiagonal},   // 3 down-right
    {-1.0f, 0.0f},            // 4 left
    {0.0f, 0.0f},
    {1.0f, 0.0f},             // 6 right
    {-kDiagonal, -kDiagonal}, // 7 up-left
    {0.0f, -1.0f},            // 8 up
    {kDiagonal, -kDiagonal},  // 9 up-right
};

constexpr f32 kAngles[10] = {-1.0f, 45.0f, 0.0f, 315.0f, 90.0f, -1.0f, 270.0f, 135.0f, 180.0f, 225.0f};

// Codes of the 45-degree sectors clockwise from "down".
constexpr i32 kSectorCodes[8] = {2, 1, 4, 7, 8, 9, 6, 3};

bool validCode(i32 code) { return code > 0 && code < 10 && code != 5; }

} // namespace

const DirVector* getDirVector(i32 code) { return validCode(code) ? &kVectors[code] : nullptr; }

f32 getDirAngle(i32 code) { return validCode(code) ? kAngles[code] : -1.0f; }

i32 vectorToDir(f32 x, f32 y)
{
    const f32 length = std::sqrt(x * x + y * y);
    // Rounding can push the ratio a hair past 1, where arccos has no value.
    const f32 ratio = length == 0.0f ? 0.0f : std::fmin(1.0f, std::fmax(-1.0f, x / length));
    const f32 a = std::acos(ratio) * (180.0f / 3.1415927f);
    if (a < 22.5f)
        return 6;
    if (a < 67.5f)
        return y < 0.0f ? 9 : 3;
    if (a < 112.5f)
        return y < 0.0f ? 8 : 2;
    if (a < 157.5f)
        return y < 0.0f ? 7 : 1;
    return 4;
}

f32 snapDirAngle(f32 radians)
{
    const f32 degrees = radians * 57.29578f + 27.5f;
    i32 d = std::isfinite(degrees) && std::fabs(degrees) < 2.0e9f ? i32(degrees) : 0;
    d %= 360;
    if (d < 0)
        d += 360;
    return kAngles[kSectorCodes[d / 45]];
}
