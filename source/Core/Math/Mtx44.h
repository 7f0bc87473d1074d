#pragma once

#include "Core/Types.h"

// A row-major 4 x 4 float matrix (row-vector convention: point x matrix).
struct Mtx44 {
    f32 m[4][4];
};

// The identity, filled by initIdentityMatrix at platform start.
extern Mtx44 g_identityMatrix;
void initIdentityMatrix();
