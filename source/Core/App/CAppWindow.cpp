/*
 * Creates the application window on a thread of its own and pumps its messages there. create fills
 * a WindowStartBlock, starts the thread and sleeps until report hands back the window or null.
 * destroy posts WM_QUIT to that thread, joins it and then frees the block. The two threads also
 * share the message hook, through a pointer, and g_appWindow, whose gate the loop passes after
 * handling a message.
 */
#include "Core/App/CAppWindow.h"

#include "Core/App/PlatformGlobals.h"
#include "Core/App/WideMessage.h"
#include "Core/Thread/CThread.h"
#include "Host/win32/Cursor.h"
#include "Host/win32/Display.h"
#include "Host/win32/Locale.h"
#include "Host/win32/Message.h"
#include "Host/win32/MessageBox.h"

#include <climits>
#include <cstdlib>
#include <pthread.h>

CAppWindow* g_appWindow = nullptr;

namespace {

constexpr const char* kWindowClassName = "PlumGraWindow";
constexpr win32::DWORD kWindowedStyle = win32::WS_POPUP | win32::WS_OVERLAPPEDWINDOW;

// Stores the handle and done under one lock, so the waiter cannot see done without the handle. A
// failed start has to report as well, or create would wait for good.
void report(WindowStartBlock* block, win32::HWND hwnd)
{
    std::lock_guard<std::mutex> lock(block->mutex);
    block->window = hwnd;
    block->done = true;
    block->reported.notify_all();
}

void showClassRegistrationError()
{
    wchar_t text[kWideMessageChars];
    if (win32::GetUserDefaultLCID() == win32::LCID_JAPANESE)
        formatWideMessage(text, L"PROCESS_NUMBER:%d\n%ls", 301, L"ウィンドウの初期化に失敗しました。");
    else
        formatWideMessage(text, L"PROCESS_NUMBER:%d\n%ls", 301, L"Failed to initialize the window.");
    win32::MessageBoxW(nullptr, toUtf16(text), u"Error", win32::MB_ICONWARNING | win32::MB_TOPMOST);
}

} // namespace

CAppWindow::CAppWindow(win32::HINSTANCE inst) : gate("EVTFLG_NO_NAME"), instance(inst)
{
    // The gate only ever stays open: the window thread passes it after every message.
    gate.set();
}

CAppWindow::~CAppWindow() = default;

void CAppWindow::create(i32 w, i32 h, i32 mode, const char* text, u32 iconId)
{
    title.assign(text);
    width = w;
    height = h;
    fullscreen = mode == 1;
    borderless = mode == 2;
    messageHook = nullptr;

    auto* block = new WindowStartBlock();
    block->windowProc = windowProc ? windowProc : &defaultWndProc;
    block->instance = instance;
    // Points into the title member, which has to stay unchanged until the thread has made the
    // window.
    block->title = title.c_str();
    block->width = width;
    block->height = height;
    block->iconId = iconId;
    block->fullscreen = fullscreen;
    block->borderless = borderless;
    // The address is passed rather than the hook itself, so one set later takes effect in the
    // running loop.
    block->messageHook = &messageHook;
    delete startBlock;
    startBlock = block;

    windowThread = new CThread(&windowThreadMain, block, 0, true, "WinProcThread");
    // A thread that never ran would never report, and the wait below would not end.
    if (!windowThread->started())
        return;
    {
        std::unique_lock<std::mutex> lock(block->mutex);
        block->reported.wait(lock, [block] { return block->done; });
    }
    window = block->window;
    if (window) {
        win32::GetClientRect(window, &clientRect);
        win32::GetWindowRect(window, &windowRect);
    }
}

void CAppWindow::destroy()
{
    if (windowThread) {
        win32::DWORD thread = 0;
        if (startBlock) {
            std::lock_guard<std::mutex> lock(startBlock->mutex);
            thread = startBlock->threadId;
        }
        // WM_QUIT goes to the thread's queue, not to a window, so the loop can be ended even when
        // the window is gone.
        if (thread)
            win32::PostThreadMessageA(thread, win32::WM_QUIT, 0, 0);
        windowThread->join();
        delete windowThread;
        windowThread = nullptr;
    }
    // Only now is the thread surely done reading the block.
    delete startBlock;
    startBlock = nullptr;
    title.clear();
    if (g_appWindow == this)
        g_appWindow = nullptr;
}

// True only for an exact match. Otherwise the outputs get the nearest mode, or 0 by 0 if none
// beats the starting distance; they are left untouched when the window's rectangle cannot be read.
bool CAppWindow::findDisplayMode(u32* outW, u32* outH, u32 w, u32 h)
{
    win32::RECT rect;
    if (!win32::GetWindowRect(window, &rect))
        return false;
    win32::HMONITOR monitor = win32::MonitorFromWindow(window, win32::MONITOR_DEFAULTTONEAREST);
    win32::MONITORINFOEXA info{};
    info.cbSize = sizeof(info);
    const char* device = nullptr;
    if (win32::GetMonitorInfoA(monitor, reinterpret_cast<win32::MONITORINFO*>(&info)))
        device = info.szDevice;

    u32 bestW = 0;
    u32 bestH = 0;
    // The start value is the distance to 0 by 0. For 1280 by 720 it is 2000; 1920 by 1080 scores
    // 640 + 360 = 1000 and 1366 by 768 scores 86 + 48 = 134, which wins.
    long long bestDistance = static_cast<long long>(w) + h;
    win32::DEVMODEA mode{};
    mode.dmSize = sizeof(mode);
    for (win32::DWORD i = 0; win32::EnumDisplaySettingsA(device, i, &mode); ++i) {
        if (mode.dmPelsWidth == w && mode.dmPelsHeight == h) {
            *outW = w;
            *outH = h;
            return true;
        }
        // Widened before subtracting, as unsigned 1280 - 1920 would wrap to a huge number.
        long long d = std::llabs(static_cast<long long>(mode.dmPelsWidth) - w)
            + std::llabs(static_cast<long long>(mode.dmPelsHeight) - h);
        if (d < bestDistance) {
            bestDistance = d;
            bestW = mode.dmPelsWidth;
            bestH = mode.dmPelsHeight;
        }
    }
    *outW = bestW;
    *outH = bestH;
    return false;
}

win32::LRESULT defaultWndProc(win32::HWND hwnd, win32::UINT msg, win32::WPARAM wParam, win32::LPARAM lParam)
{
    switch (msg) {
    case win32::WM_DESTROY:
    case win32::WM_CLOSE:
        // Closing posts the quit and raises the flag without calling DefWindowProcA, which would
        // destroy the window on WM_CLOSE.
        win32::PostQuitMessage(0);
        g_quitRequested.store(1);
        return 0;
    case win32::WM_DISPLAYCHANGE:
        return 0;
    default:
        return win32::DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

// Window and loop share this thread because Windows delivers a window's messages to the thread
// that created it.
unsigned windowThreadMain(void* arg)
{
    auto* block = static_cast<WindowStartBlock*>(arg);
    pthread_setname_np(pthread_self(), "WinProcThread");
    {
        std::lock_guard<std::mutex> lock(block->mutex);
        block->threadId = win32::GetCurrentThreadId();
    }

    win32::WNDCLASSEXA wc{};
    wc.cbSize = sizeof(wc);
    wc.style = win32::CS_VREDRAW | win32::CS_HREDRAW | win32::CS_OWNDC;
    wc.lpfnWndProc = block->windowProc;
    wc.hInstance = block->instance;
    wc.hIcon = block->iconId ? win32::LoadIconA(block->instance, block->iconId)
                             : win32::LoadIconA(nullptr, win32::IDI_APPLICATION);
    wc.hIconSm = wc.hIcon;
    wc.hCursor = win32::LoadCursorA(nullptr, win32::IDC_ARROW);
    wc.hbrBackground = static_cast<win32::HBRUSH>(win32::GetStockObject(win32::BLACK_BRUSH));
    wc.lpszClassName = kWindowClassName;
    if (!win32::RegisterClassExA(&wc))
        showClassRegistrationError();

    win32::DWORD style = (block->fullscreen || block->borderless) ? win32::WS_POPUP : kWindowedStyle;
    win32::RECT outer{0, 0, block->width, block->height};
    // Grows the wanted client area by the frame; left and top can turn negative for it, hence the
    // size as right - left and bottom - top below.
    win32::AdjustWindowRect(&outer, style, win32::FALSE);
    i32 posX = g_appWindow ? g_appWindow->x : 0;
    i32 posY = g_appWindow ? g_appWindow->y : 0;
    if (block->fullscreen || block->borderless) {
        // A full-screen window covers its output from the output's origin:
        // the output nearest the configured position, which stays the
        // windowed mode's.
        win32::RECT at{posX, posY, posX + 1, posY + 1};
        win32::MONITORINFO info{};
        info.cbSize = sizeof info;
        if (win32::GetMonitorInfoA(win32::MonitorFromRect(&at, win32::MONITOR_DEFAULTTONEAREST), &info)) {
            posX = info.rcMonitor.left;
            posY = info.rcMonitor.top;
        }
    }
    win32::HWND hwnd = win32::CreateWindowExA(win32::WS_EX_APPWINDOW, kWindowClassName, block->title, style, posX,
        posY, outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr, block->instance, nullptr);
    if (!hwnd) {
        report(block, nullptr);
        return 0;
    }
    win32::ShowWindow(hwnd, win32::SW_SHOW);
    win32::SetForegroundWindow(hwnd);
    win32::SetFocus(hwnd);
    MessageHook* hook = block->messageHook;
    report(block, hwnd);

    win32::MSG msg;
    for (;;) {
        // A failing GetMessageA would fail again at once: leave the loop
        // rather than spin on it.
        win32::BOOL got = win32::GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0 || got == -1)
            break;
        // A non-zero answer from the hook swallows the message, though the cursor messages below
        // are still acted on.
        if (!(hook && *hook && (*hook)(&msg) != 0)) {
            win32::TranslateMessage(&msg);
            win32::DispatchMessageA(&msg);
        }
        if (msg.message == kMsgShowCursor) {
            // ShowCursor moves a counter, and the cursor shows from 0 up: from -3 it takes three
            // calls, returning -2, -1 and 0.
            while (win32::ShowCursor(win32::TRUE) < 0) {
            }
        } else if (msg.message == kMsgHideCursor) {
            while (win32::ShowCursor(win32::FALSE) >= 0) {
            }
        }
        if (g_appWindow)
            g_appWindow->gate.wait();
    }
    return 0;
}
