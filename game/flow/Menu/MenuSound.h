#pragma once
// The menus' system sound effects (10 to 14), always at full volume.

#include "Core/Types.h"

namespace menuse {
constexpr i32 kDecide = 11;
constexpr i32 kCursor = 12;
constexpr i32 kCancel = 13;
constexpr i32 kRefused = 14;
} // namespace menuse

// Nothing when there is no game sound manager.
void playMenuSe(i32 soundId);
