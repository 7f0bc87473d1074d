#pragma once

#include "Core/Types.h"
#include "Host/win32/Message.h"
#include "Host/win32/Window.h"

#include <condition_variable>
#include <mutex>

using MessageHook = i32 (*)(win32::MSG* msg);

// What create hands to the window thread, and what the thread hands back.
struct WindowStartBlock {
    win32::WNDPROC windowProc = nullptr;
    win32::HINSTANCE instance = nullptr;
    const char* title = nullptr;
    i32 width = 0;
    i32 height = 0;
    u32 iconId = 0;
    u8 fullscreen = 0;
    u8 borderless = 0;
    win32::HWND window = nullptr;
    MessageHook* messageHook = nullptr;

    // The thread reports here once, with a window or without one, so create
    // never waits for a window that will not come.
    std::mutex mutex;
    std::condition_variable reported;
    bool done = false;
    win32::DWORD threadId = 0;
};
