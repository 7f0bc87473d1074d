#pragma once
// A GL context is always made for a window, while a device is not: the device
// layer makes its context for the window named here (the game's window, named
// by the graphics start-up once the window exists) and swap chains make it
// current on their own window.

#include "Host/win32/Types.h"

struct SDL_Window;

namespace host::gfx {

void setDeviceWindow(win32::HWND window);
win32::HWND deviceWindow();
// The SDL window behind a handle: one a test registered, else the window layer's.
SDL_Window* sdlWindowFor(win32::HWND window);

} // namespace host::gfx

namespace host::test {
// Lets a test that makes its own SDL window hand it out under a handle of its own.
void registerGfxWindow(win32::HWND handle, SDL_Window* window);
void unregisterGfxWindow(win32::HWND handle);
} // namespace host::test
