/*
 * Supplies the default entries of the table through which the graphics manager's mode changes
 * reach the window. Some go through the win32 layer, others look up the SDL window behind the
 * handle; when that lookup fails, the window counts as unfocused or is left unchanged.
 */
#include "Graphics/Modes/GraWindowOps.h"

#include "Host/win32/Window.h"
#include "Host/win32/WindowHandle.h"
#include "Host/win32/WindowSystem.h"

#include <SDL.h>

namespace {

bool isIconic(win32::HWND window)
{
    // The window layer answers an empty client area for a minimised window.
    win32::RECT r{};
    // A failed query counts as not minimised.
    return win32::GetClientRect(window, &r) && r.right - r.left == 0 && r.bottom - r.top == 0;
}

void moveWindow(win32::HWND window, int x, int y, int width, int height, bool)
{
    // SWP_NOZORDER makes the HWND_TOP argument ignored, so the stacking order stays as it is.
    win32::SetWindowPos(window, win32::HWND_TOP, x, y, width, height, win32::SWP_NOZORDER);
}

bool isActiveWindow(win32::HWND window)
{
    SDL_Window* sdl = host::sdlWindowFromHwnd(window);
    return sdl && (SDL_GetWindowFlags(sdl) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void setActiveWindow(win32::HWND window)
{
    win32::SetForegroundWindow(window);
}

void setExclusiveFullscreen(win32::HWND window, bool fullscreen, const dxgi::DXGI_MODE_DESC& mode)
{
    const int w = int(mode.Width), h = int(mode.Height);
    // Whole hertz, rounded down: 60000/1001 gives 59. A zero denominator gives 0, which SDL takes
    // as no preferred rate.
    const int hz = mode.RefreshRate.Denominator ? int(mode.RefreshRate.Numerator / mode.RefreshRate.Denominator) : 0;
    // Captures plain values, not the mode reference, so the lambda does not depend on how long the
    // caller's mode lives.
    win32::detail::runOnWindowThread(window, [window, fullscreen, w, h, hz] {
        SDL_Window* sdl = host::sdlWindowFromHwnd(window);
        if (!sdl)
            return;
        if (!fullscreen) {
            SDL_SetWindowFullscreen(sdl, 0);
            return;
        }
        // The display's closest mode; a driver without modes keeps its desktop one.
        SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, w, h, hz, nullptr};
        SDL_DisplayMode got{};
        const int display = SDL_GetWindowDisplayIndex(sdl);
        // The mode is set before the switch so that full screen is entered in it.
        if (display >= 0 && SDL_GetClosestDisplayMode(display, &want, &got))
            SDL_SetWindowDisplayMode(sdl, &got);
        SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN);
    });
}

bool clientSize(win32::HWND window, int* width, int* height)
{
    win32::RECT r{};
    if (!win32::GetClientRect(window, &r))
        return false;
    *width = r.right - r.left;
    *height = r.bottom - r.top;
    return true;
}

} // namespace

GraWindowOps defaultGraWindowOps()
{
    return GraWindowOps{&isIconic, &moveWindow, &isActiveWindow, &setActiveWindow, &setExclusiveFullscreen,
        &clientSize};
}

GraWindowOps g_graWindowOps = defaultGraWindowOps();
