#pragma once
// The window operations the mode changes need beyond what the window layer
// offers (minimised state, moving, which window is active, exclusive full
// screen on a display mode). The defaults work on the SDL window behind the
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
};

GraWindowOps defaultGraWindowOps();
extern GraWindowOps g_graWindowOps;
