#pragma once
// A light carried by a character, registered by id with the character manager.

#include "Core/Types.h"

class CGhostLight {
public:
    // Degrees the aimed light turns towards; -1 for none.
    i32 targetAngle = -1;
};
