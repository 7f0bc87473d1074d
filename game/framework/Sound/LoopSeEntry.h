#pragma once
// One loop handle's record in the game sound manager.

#include "Core/Types.h"
#include "framework/Sound/CSound3dSource.h"

#include <memory>

struct LoopSeEntry {
    u8 playing = 0;
    u8 positional = 0;
    i32 soundId = 0;
    i32 volume = 0;
    i32 level3d = 0;
    i32 extra = 0;
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 z = 0.0f;
    i32 radius = 0;
    i32 fadeFramesLeft = 0;
    i32 attenuation = 0;
    std::shared_ptr<CSound3dSource> channel;
};
