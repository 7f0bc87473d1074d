#pragma once

#include "Core/Types.h"

namespace Plum::Sound {

// The pool sizes of the sound manager.
struct SndInitParams {
    u32 players = 256;
    u32 resources = 256;
    u32 keepSlots = 128;
};

} // namespace Plum::Sound
