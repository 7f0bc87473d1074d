#pragma once
// Key identity: the window system's key positions turned into the 8-bit
// scan codes the engine stores (settings, key names, icons).

#include "Host/dinput/DInputTypes.h"

namespace dinput {

// The scan code of an SDL key event (its scancode and its keycode under the
// current layout), 0 for a key the engine has no code for. The position
// decides, except for the five keys that Japanese layouts move ("^", "@",
// ":", "[", "]"): their character decides, so a key shows the name printed
// on it.
BYTE scanCodeForKey(int sdlScancode, int sdlKeycode);

} // namespace dinput
