#pragma once
// One heartbeat ring or sensed-enemy mark: its age in frames and its animation.

#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "Pixie/PixieInstance.h"

struct PulseRecord {
    i32 frames = 0;
    RefPtr<PixieInstance> instance;
};
