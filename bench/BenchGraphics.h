#pragma once
// The graphics layer of a bench on a hidden window of the mode's size, on
// one adapter whose screen is `screenWidth` x `screenHeight`: started once
// per program by the caller, never taken down.

#include "Graphics/GraInit.h"
#include "Host/d3d10/DeviceWindow.h"
#include "Host/dxgi/DisplayList.h"

#include <SDL2/SDL.h>

#include <cstdlib>

inline bool startBenchGraphics(const GraInitParams& params, int screenWidth, int screenHeight)
{
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    const int w = int(params.windowWidth), h = int(params.windowHeight);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, w, h, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window)
        return false;
    static int handle;
    const auto hwnd = reinterpret_cast<win32::HWND>(&handle);
    host::test::registerGfxWindow(hwnd, window);
    host::gfx::setDeviceWindow(hwnd);
    dxgi::test::setAdapters({{"bench", {{"screen", {0, 0, screenWidth, screenHeight}, {dxgi::test::mode(w, h, 60, 1)}}}}});
    GraInitParams p = params;
    return graInit(&p) == 0;
}
