#include "Core/App/WinMain.h"

#include "Core/App/CAppWindow.h"
#include "Core/Memory/LargeBlockThreshold.h"
#include "Host/win32/Signals.h"

#include <memory>
#include <new>

namespace {
GameMainFn g_gameMain = nullptr;
alignas(CAppWindow) unsigned char g_appWindowStorage[sizeof(CAppWindow)];
} // namespace

void setGameMain(GameMainFn fn) { g_gameMain = fn; }

int WinMain(win32::HINSTANCE instance, win32::HINSTANCE, char*, int)
{
    // Before any thread starts, so that every thread inherits the blocked signals.
    host::watchTerminationSignals();
    // The few blocks of a megabyte and more must not leave holes in the
    // shared heap for the rest of the process.
    heap_policy::fixOwnMappingThreshold();
    CAppWindow* window = new (g_appWindowStorage) CAppWindow(instance);
    g_appWindow = window;
    i32 result = g_gameMain ? g_gameMain() : -1;
    window->destroy();
    std::destroy_at(window);
    host::stopWatchingTerminationSignals();
    return result;
}
