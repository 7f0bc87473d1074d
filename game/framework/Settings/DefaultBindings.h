#pragma once
// The default bindings of the input actions: a pad button per action, two
// keyboard layouts, and the pad button masks of the two pad layouts.

#include "Core/Types.h"

// A pad binding that names no button.
constexpr i32 kNoPadBinding = 26;

// The default pad button of an action; 0 for an action outside 0..25.
i32 getDefaultPadBinding(i32 action);
// The scan code of an action in keyboard layout 0 or 1; 0 otherwise.
i32 getDefaultKeyBinding(i32 layout, i32 action);
// The mask of pad button 0..15 in the current pad layout (the second column
// while the input configuration has detected the second layout); 0 otherwise.
u32 getDefaultPadMask(i32 button);
// The same for a given layout (0 first, 1 second).
u32 getDefaultPadMaskOfLayout(i32 button, bool secondLayout);
