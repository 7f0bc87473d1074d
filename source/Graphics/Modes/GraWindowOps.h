#pragma once
// The window operations the mode changes need beyond what the window layer
// offers (minimised state, moving, which window is active, exclusive full
// screen on a display mode, the size the window got). The defaults work on the SDL window behind the
// handle: changes are handed to the window's own thread, queries read the
// state SDL keeps for it. Tests replace entries to observe the calls.

#include "Host/dxgi/DxgiTypes.h"
#include "Host/win32/Types.h"

struct GraWindowOps {
    bool (*isIconic)(win32::HWND window);
    // Moves the outer window, keeping what is given as its size.
    void (*moveWindow)(win32::HWND window, int x, int y, int width, int height, bool repaint);
    // Whether `window` is the active (focused) window.
    bool (*isActiveWindow)(win32::HWND window);
    void (*setActiveWindow)(win32::HWND window);
    // Enters exclusive full screen in the display mode nearest to `mode`, or
    // leaves it for the desktop mode.
    void (*setExclusiveFullscreen)(win32::HWND window, bool fullscreen, const dxgi::DXGI_MODE_DESC& mode);
    // The client size the window has, as the window system last reported it
    // (a full screen it does not grant leaves the window as it was); false
    // for an unknown window.
    bool (*clientSize)(win32::HWND window, int* width, int* height);
};

GraWindowOps defaultGraWindowOps();
extern GraWindowOps g_graWindowOps;
