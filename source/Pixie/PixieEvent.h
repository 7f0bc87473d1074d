#pragma once
// What an instance's event callback receives for a part keyframe that carries an event.

#include "Core/Types.h"

class PixieInstance;

struct PixieEvent {
    const u8* data = nullptr; // the event's bytes in the object's event area
    i32 keyframeIndex = -1;   // the part keyframe that carries it
    PixieInstance* instance = nullptr;
};
