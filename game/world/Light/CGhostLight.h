#pragma once
// A light carried by a character, registered by id with the character manager.

#include "Core/Types.h"

class CGhostLight {
public:
    // The light is on.
    u8 active = 0;
    // Degrees: 0 down the screen, 90 left, 180 up, 270 right.
    f32 angle = 0.0f;
    // Degrees the aimed light turns towards; -1 for none.
    i32 targetAngle = -1;
    // 0 normal, 1 flickering, 2 empty.
    i32 batteryState = 0;
};
