#pragma once

#include "Core/Types.h"

struct Quat {
    f32 x, y, z, w;
};

// (0, 0, 0, 1), filled by initIdentityQuat at platform start.
extern Quat g_identityQuat;
void initIdentityQuat();
