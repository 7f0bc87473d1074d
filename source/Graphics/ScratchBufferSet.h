#pragma once
// The dynamic vertex buffers of one frame slot: class i holds buffers of
// 8 x 2^i bytes, and its use counter says how many were handed out this frame.

#include "Core/Types.h"

#include <vector>

namespace d3d10 {
class ID3D10Buffer;
}

struct ScratchBufferSet {
    static constexpr u32 kClasses = 20;
    std::vector<d3d10::ID3D10Buffer*> buffers[kClasses];
    u32 used[kClasses] = {};
};
