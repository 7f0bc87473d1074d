/*
 * Keeps the device window's handle and a table of test windows behind one mutex. sdlWindowFor
 * looks in that table first and falls back to the window layer.
 */
#include "Host/d3d10/DeviceWindow.h"

#include "Host/win32/WindowHandle.h"

#include <map>
#include <mutex>

namespace {
std::mutex g_mutex;
win32::HWND g_deviceWindow = nullptr;
std::map<win32::HWND, SDL_Window*> g_testWindows;
} // namespace

namespace host::gfx {

void setDeviceWindow(win32::HWND window)
{
    std::lock_guard lock(g_mutex);
    g_deviceWindow = window;
}

win32::HWND deviceWindow()
{
    std::lock_guard lock(g_mutex);
    return g_deviceWindow;
}

SDL_Window* sdlWindowFor(win32::HWND window)
{
    if (!window)
        return nullptr;
    {
        // The inner scope frees the lock before the window layer is called.
        std::lock_guard lock(g_mutex);
        auto it = g_testWindows.find(window);
        if (it != g_testWindows.end())
            return it->second;
    }
    return host::sdlWindowFromHwnd(window);
}

} // namespace host::gfx

namespace host::test {

void registerGfxWindow(win32::HWND handle, SDL_Window* window)
{
    std::lock_guard lock(g_mutex);
    g_testWindows[handle] = window;
}

void unregisterGfxWindow(win32::HWND handle)
{
    std::lock_guard lock(g_mutex);
    g_testWindows.erase(handle);
    // Otherwise deviceWindow() would keep returning a handle that is no longer registered.
    if (g_deviceWindow == handle)
        g_deviceWindow = nullptr;
}

} // namespace host::test
