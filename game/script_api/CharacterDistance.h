#pragma once
// How far a character stands from a point, over x and y only, in single
// precision, as the character searches and nearness tests measure it.

#include "Core/Types.h"
#include "world/Character/CCharacter.h"

#include <cmath>

inline f32 planarDistance(const CCharacter& c, f32 x, f32 y)
{
    const f32 dx = c.x - x;
    const f32 dy = c.y - y;
    return std::sqrt(dx * dx + dy * dy);
}
