#pragma once
// A small SDL window of the test's own (the offscreen driver under CTest), made
// on the test's thread and handed to the device layer as its device window.

#include "Host/d3d10/DeviceWindow.h"
#include "Host/d3d10/GfxFaults.h"

#include <SDL2/SDL.h>

namespace gfxtest {

class TestWindow {
public:
    explicit TestWindow(int width = 64, int height = 48)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return;
        // One extra hold on the GL library: SDL unloads it with the last GL
        // window, and allocations the driver keeps for the process would then
        // be reported from an unknown module that no leak suppression can name.
        static const bool held = SDL_GL_LoadLibrary(nullptr) == 0;
        (void)held;
        m_window = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
        if (m_window) {
            host::test::registerGfxWindow(hwnd(), m_window);
            host::gfx::setDeviceWindow(hwnd());
        }
    }
    ~TestWindow()
    {
        host::test::unregisterGfxWindow(hwnd());
        host::test::resetGfxFaults();
        if (m_window)
            SDL_DestroyWindow(m_window);
        // The video subsystem stays up for the same reason.
    }
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    bool ok() const { return m_window != nullptr; }
    SDL_Window* sdl() const { return m_window; }
    win32::HWND hwnd() const { return reinterpret_cast<win32::HWND>(const_cast<TestWindow*>(this)); }

private:
    SDL_Window* m_window = nullptr;
};

} // namespace gfxtest
