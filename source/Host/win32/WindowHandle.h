#pragma once
// The SDL window behind a window handle, for the Host's device layer (the GL
// context is made for it on the main thread). Null for an unknown handle.

#include "Host/win32/Types.h"

struct SDL_Window;

namespace host {
SDL_Window* sdlWindowFromHwnd(win32::HWND hwnd);
}
