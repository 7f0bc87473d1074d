#pragma once
// The answer of a wall or contact test: whether something was touched, the
// unit normal of the touched edge (towards the mover), the foot point on the
// edge, and the movement left along the edge after the contact.

#include "Core/Types.h"

struct HitResult {
    u8 hit = 0;
    f32 normalX = 0.0f;
    f32 normalY = 0.0f;
    f32 contactX = 0.0f;
    f32 contactY = 0.0f;
    f32 slideX = 0.0f;
    f32 slideY = 0.0f;
};
