#pragma once
// The SDL window behind a window handle, for the Host's device layer (the GL
// context is made for it on the main thread). Null for an unknown handle.

#include "Host/win32/Types.h"

struct SDL_Window;

namespace host {
SDL_Window* sdlWindowFromHwnd(win32::HWND hwnd);

// The size to present a frame at: the window's client size as the window
// system last reported it, else SDL's drawable size.
void presentSize(SDL_Window* window, int* width, int* height);
}
