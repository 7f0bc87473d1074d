/*
 * The matrix is all zeros until initIdentityMatrix sets its diagonal.
 */
#include "Core/Math/Mtx44.h"

Mtx44 g_identityMatrix = {};

void initIdentityMatrix()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            g_identityMatrix.m[r][c] = (r == c) ? 1.0f : 0.0f;
}
