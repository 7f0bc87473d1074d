#pragma once
// The shared stop word of the sound layer: 0 while the game runs, 2 once it
// has begun to shut down. Every stream thread looks at it before it waits.

#include "Core/Types.h"

#include <atomic>

namespace Plum::Sound {

extern std::atomic<u32> g_sndState;
constexpr u32 kSndStateStopping = 2;

} // namespace Plum::Sound
