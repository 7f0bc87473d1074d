/*
 * Turns window messages into stores on the shared display settings, hook calls and queue entries,
 * leaving the mode change itself to whoever takes the request. A drag is bracketed:
 * WM_ENTERSIZEMOVE records the client size and raises sizing, WM_SIZE does nothing while it is up,
 * and WM_EXITSIZEMOVE compares sizes and lowers it. Application activation goes through a queue
 * under its own mutex.
 */
#include "framework/Display/GameWndProc.h"

#include "Core/App/PlatformGlobals.h"
#include "framework/App/SystemHooks.h"
#include "framework/Display/DisplaySettings.h"
#include "Host/win32/Message.h"
#include "Host/win32/MessageBox.h"
#include "Host/win32/Window.h"

namespace {

// Without a hook the window counts as focused, so WM_CLOSE still has a value to put back.
u8 inputFocus() { return g_systemHooks.inputFocus ? g_systemHooks.inputFocus() : 1; }

void setFocusAndActive(DisplaySettings& ds, u8 on)
{
    ds.active = on;
    callHook(g_systemHooks.setInputFocus, on);
}

// Blocks until the box is answered; anything but Yes, including the 0 of a box that could not
// open, means stay.
bool askToQuit(win32::HWND hwnd)
{
    bool japanese = g_systemHooks.gameLanguage && g_systemHooks.gameLanguage() != 0;
    const char16_t* text = japanese ? u"ゲームを終了しますか？" : u"Do you want to exit the game?";
    const char16_t* caption = japanese ? u"終了確認" : u"Quit";
    int answer = win32::MessageBoxW(hwnd, text, caption, win32::MB_YESNO | win32::MB_ICONINFORMATION | win32::MB_TOPMOST);
    return answer == win32::IDYES;
}

} // namespace

win32::LRESULT GameWndProc(win32::HWND hwnd, win32::UINT msg, win32::WPARAM wParam, win32::LPARAM lParam)
{
    using namespace win32;
    DisplaySettings& ds = getDisplaySettings();
    switch (msg) {
    case WM_CREATE:
        callHook(g_systemHooks.mouseHideCursor);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_DESTROY:
        ds.quit = 1;
        return 0;
    case WM_SIZE: {
        RECT r;
        if (!GetClientRect(hwnd, &r) || ds.sizing)
            return 0;
        // Exclusive full screen keeps its recorded client size. In the other modes the resize runs
        // first, as the request below reads the sizes afterwards.
        if (ds.windowMode != 1)
            ds.onClientResize();
        if (ds.windowMode == 2)
            ds.setRequest(ds.windowMode, ds.fullWidth, ds.fullHeight);
        else
            ds.setRequest(ds.windowMode, ds.clientWidth, ds.clientHeight);
        return 0;
    }
    case WM_ACTIVATE:
        // A nonzero high word means minimised, so a window activated while minimised still counts
        // as inactive.
        setFocusAndActive(ds, (LOWORD(wParam) == WA_INACTIVE || HIWORD(wParam) != 0) ? 0 : 1);
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_CLOSE: {
        // Focus is withheld while the dialog is open, then restored to its earlier value rather
        // than forced on.
        u8 focus = inputFocus();
        callHook(g_systemHooks.setInputFocus, static_cast<u8>(0));
        if (ds.windowMode == 1)
            ds.quit = 1;
        else if (askToQuit(hwnd))
            ds.quit = 1;
        callHook(g_systemHooks.setInputFocus, focus);
        // Returning 0 without the default procedure keeps the window from being destroyed here, so
        // a No leaves it usable.
        ShowWindow(hwnd, SW_RESTORE);
        return 0;
    }
    case WM_ACTIVATEAPP: {
        CMutexLock lock(g_activateQueueMutex);
        g_activateQueue.push_back(static_cast<u32>(wParam));
        return 0;
    }
    case WM_DISPLAYCHANGE:
    case WM_IME_SETCONTEXT:
        return 0;
    // Alt+Enter turns modes 0 and 2 into 1, and 1 into 0; the -1 sizes keep the current size.
    case WM_SYSKEYDOWN:
        // System keys never reach the default procedure: it would open the
        // system menu or close the window behind the game's back.
        if (wParam == VK_RETURN)
            ds.setRequest(ds.windowMode != 1 ? 1 : 0, -1, -1);
        else if (wParam == VK_F4)
            ds.quit = 1;
        return 0;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command internally, so they are masked off before
        // comparing.
        if ((wParam & 0xFFF0) != SC_SCREENSAVE && (wParam & 0xFFF0) != SC_MONITORPOWER)
            DefWindowProcA(hwnd, msg, wParam, lParam);
        return 0;
    case WM_SIZING:
        setFocusAndActive(ds, 0);
        return 0;
    case WM_ENTERSIZEMOVE:
        setFocusAndActive(ds, 0);
        ds.lastClientWidth = ds.clientWidth.load();
        ds.lastClientHeight = ds.clientHeight.load();
        ds.sizing = 1;
        return 0;
    case WM_EXITSIZEMOVE:
        setFocusAndActive(ds, 1);
        ds.onClientResize();
        // A plain move leaves both sizes equal and makes no request.
        if (ds.clientWidth != ds.lastClientWidth || ds.clientHeight != ds.lastClientHeight)
            ds.setRequest(ds.windowMode, ds.clientWidth, ds.clientHeight);
        ds.sizing = 0;
        return 0;
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}
