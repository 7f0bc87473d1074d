#pragma once
// Work that the input layer hands to the thread that owns a window (the
// thread that pumps the window system's events, where SDL wants its
// joystick calls). Nothing waits for it.

#include "Host/win32/Types.h"

#include <functional>

namespace host {

// Queues `work` for the thread that owns `window` (runs at once when that is
// the calling thread). False for an unknown window: the work is dropped.
bool postInputWork(win32::HWND window, std::function<void()> work);

} // namespace host
