#pragma once
// The application window object: its creation on the window thread
// "WinProcThread", which owns the window and runs its message loop, and the
// tear-down after the game's main.

#include "Core/App/WindowStartBlock.h"
#include "Core/App/jnString.h"
#include "Core/Thread/CEventFlag.h"
#include "Core/Types.h"
#include "Host/win32/Types.h"
#include "Host/win32/Window.h"

class CThread;

// The private thread messages of the window thread: show and hide the cursor.
constexpr win32::UINT kMsgShowCursor = 0x800A;
constexpr win32::UINT kMsgHideCursor = 0x800B;

class CAppWindow {
public:
    explicit CAppWindow(win32::HINSTANCE instance);
    ~CAppWindow();
    CAppWindow(const CAppWindow&) = delete;
    CAppWindow& operator=(const CAppWindow&) = delete;

    // Mode 1 exclusive full screen, 2 borderless full-screen window, else a
    // window. Returns once the window thread has made the window or failed to;
    // `window` is null in the latter case.
    void create(i32 width, i32 height, i32 mode, const char* title, u32 iconId);
    // Ends and joins the window thread, frees the start block and the title.
    void destroy();
    // The monitor's display mode of exactly w x h (true), else the nearest one (false).
    bool findDisplayMode(u32* outW, u32* outH, u32 w, u32 h);

    CEventFlag gate;
    win32::HINSTANCE instance;
    win32::HWND window = nullptr;
    CThread* windowThread = nullptr;
    i32 width = 0;
    i32 height = 0;
    u8 fullscreen = 0;
    jn::String title;
    MessageHook messageHook = nullptr;
    win32::WNDPROC windowProc = nullptr;
    i32 x = 0;
    i32 y = 0;
    win32::RECT clientRect{};
    win32::RECT windowRect{};
    u8 borderless = 0;
    u8 vsync = 0;
    WindowStartBlock* startBlock = nullptr;
};

// Points at the window object from the start of WinMain until destroy.
extern CAppWindow* g_appWindow;

// The platform's window procedure, for when the game installs none.
win32::LRESULT defaultWndProc(win32::HWND hwnd, win32::UINT msg, win32::WPARAM wParam, win32::LPARAM lParam);

// The window thread's entry; its argument is the WindowStartBlock.
unsigned windowThreadMain(void* arg);
