#pragma once
// The playback state of an object played inside a part of another. Keyed by
// the part node's address plus the key of the enclosing nested state (0 at
// the top level).

#include "Core/Types.h"
#include "Pixie/PxdLayout.h"

struct PixieAnimation;

struct PixieNestedState {
    u32 keyframeFrame = 0; // the frame of the part keyframe it was started for
    i32 elementIndex = -1;
    const PixieAnimation* animation = nullptr;
    f32 frame = 0;
    u32 keyframeFlags = 0;
    u8 loopCounters[pxd::kLoopSlots] = {};
};
