/*
 * The quaternion is all zeros until initIdentityQuat sets w.
 */
#include "Core/Math/Quat.h"

Quat g_identityQuat = {};

void initIdentityQuat() { g_identityQuat = Quat{0.0f, 0.0f, 0.0f, 1.0f}; }
