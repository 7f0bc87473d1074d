/*
 * Answers the Win32 window calls from a table of cached records, each paired with an SDL window.
 * g_mutex guards the class and window tables and the pending-destruction flag; it is not
 * recursive, so it is released before a window procedure is called. ShowWindow, SetWindowPos and
 * SetWindowLongA write the record first and pass the SDL work to the owning thread through
 * runOnWindowThread, while the note functions bring the window system's changes back into the
 * record. Positions are stored for the outer frame but sizes for the client area, and frameOf
 * converts between the two.
 */
#include "Host/win32/Window.h"

#include "Host/win32/Signals.h"
#include "Host/win32/Sync.h"
#include "Host/win32/SystemWindowSize.h"
#include "Host/win32/WindowHandle.h"
#include "Host/win32/WindowSystem.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <string>

namespace win32 {
namespace {

constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;

struct WindowClass {
    WNDCLASSEXA wc;
    // Own copy of the name as registered. wc.lpszClassName still holds the caller's pointer, so
    // GetClassInfoExA hands out this string in its place.
    std::string name;
};

struct WindowRecord {
    DWORD thread = 0;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    int x = 0; // outer top-left
    int y = 0;
    int clientW = 0;
    int clientH = 0;
    // Kept apart from the WS_VISIBLE bit in style: ShowWindow changes this field and leaves the
    // style as it is.
    bool visible = false;
    bool minimised = false;
    // The client size the window system last reported (0 x 0: it reports
    // none, and SDL's size stands for it).
    int systemW = 0;
    int systemH = 0;
    SDL_Window* sdl = nullptr;
    unsigned sdlId = 0;
};

std::mutex g_mutex;
std::map<std::string, WindowClass> g_classes;
std::map<std::uintptr_t, WindowRecord> g_windows;
// Handles count up 0x100, 0x110, 0x120 and are not given out again after a window is destroyed, so
// a stale handle finds no record.
std::uintptr_t g_nextWindow = 0x100;
// Set when destruction is asked for while no window exists; the next window created takes it and
// clears it.
bool g_pendingDestruction = false;
std::atomic<int> g_failCreate{0};
std::atomic<int> g_failRegister{0};

// Lies below 0x10000, where the handles LoadIconA makes for an instance begin, so isStandardIcon
// can tell them apart.
HICON const g_standardIcon = reinterpret_cast<HICON>(static_cast<std::uintptr_t>(0x7F05));

// Uses up one planned failure, if there is one. With a count of 1 the exchange stores 0 while n
// stays 1, so this call returns true and the next returns false. A failed exchange reloads n and
// the loop tests it again.
bool takeFailure(std::atomic<int>& counter)
{
    int n = counter.load();
    while (n > 0 && !counter.compare_exchange_weak(n, n - 1)) {
    }
    return n > 0;
}

// Makes the key of g_classes, so class names match whatever their case; null becomes the empty
// name.
std::string lowered(const char* s)
{
    std::string out(s ? s : "");
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::uintptr_t key(HWND hwnd) { return reinterpret_cast<std::uintptr_t>(hwnd); }

// Under g_mutex.
WindowRecord* find(HWND hwnd)
{
    auto it = g_windows.find(key(hwnd));
    return it == g_windows.end() ? nullptr : &it->second;
}

// The frame that AdjustWindowRect adds: left, top, right, bottom widths.
RECT frameOf(DWORD style)
{
    // WS_OVERLAPPEDWINDOW gives 8, 31, 8, 8; WS_CAPTION without WS_THICKFRAME gives 3, 26, 3, 3;
    // WS_POPUP alone gives no frame.
    int border = (style & WS_THICKFRAME) ? 8 : ((style & WS_CAPTION) ? 3 : 0);
    // WS_CAPTION is two bits. The title bar needs both, while either one is enough for the thin
    // border above.
    int caption = ((style & WS_CAPTION) == WS_CAPTION) ? 23 : 0;
    return RECT{border, border + caption, border, border};
}

// Brings the SDL window in line with the record. It is called from work handed to
// runOnWindowThread, so the SDL calls are made on the thread that owns the window. The values are
// copied under the lock and used after it is released.
void applySdlGeometry(HWND hwnd)
{
    SDL_Window* sdl = nullptr;
    int cx = 0, cy = 0, cw = 0, ch = 0;
    DWORD style = 0;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        WindowRecord* w = find(hwnd);
        if (!w || !w->sdl)
            return;
        RECT f = frameOf(w->style);
        sdl = w->sdl;
        // SDL places a window by its client area, so the frame is added to the outer corner.
        cx = w->x + f.left;
        cy = w->y + f.top;
        cw = w->clientW;
        ch = w->clientH;
        style = w->style;
    }
    SDL_SetWindowBordered(sdl, (style & WS_CAPTION) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowResizable(sdl, (style & WS_THICKFRAME) ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowPosition(sdl, cx, cy);
    // SetWindowPos can leave a client size of 0, which SDL does not accept; the SDL window then
    // keeps its size.
    if (cw > 0 && ch > 0)
        SDL_SetWindowSize(sdl, cw, ch);
}

} // namespace

namespace detail {

HWND windowFromSdlId(unsigned id)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto& [k, w] : g_windows)
        if (w.sdlId == id && w.sdl)
            return reinterpret_cast<HWND>(k);
    return nullptr;
}

// Adds the frame to the outer corner: a WS_OVERLAPPEDWINDOW at 100, 50 has its client area at 108,
// 81.
bool clientOrigin(HWND hwnd, POINT* origin)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    WindowRecord* w = find(hwnd);
    if (!w)
        return false;
    RECT f = frameOf(w->style);
    *origin = POINT{w->x + f.left, w->y + f.top};
    return true;
}

bool noteSystemSize(HWND hwnd, int clientW, int clientH)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    WindowRecord* w = find(hwnd);
    // A report equal to the last one is dropped, even if SetWindowPos has changed the cached
    // client size since then.
    if (!w || clientW <= 0 || clientH <= 0 || (w->systemW == clientW && w->systemH == clientH))
        return false;
    // Stored before the test below, because presentSize uses the report even when the cached
    // client size stays as it is, as it does while minimised.
    w->systemW = clientW;
    w->systemH = clientH;
    // A size that only catches up with what was asked for changes nothing.
    if (w->minimised || (w->clientW == clientW && w->clientH == clientH))
        return false;
    w->clientW = clientW;
    w->clientH = clientH;
    return true;
}

// Leaves systemW and systemH alone, so presentSize goes on using the window system's own report
// where there is one.
bool noteUserResize(HWND hwnd, int clientW, int clientH)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    WindowRecord* w = find(hwnd);
    if (!w || (w->clientW == clientW && w->clientH == clientH))
        return false;
    w->clientW = clientW;
    w->clientH = clientH;
    return true;
}

void noteMoved(HWND hwnd, int clientX, int clientY)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    WindowRecord* w = find(hwnd);
    if (!w)
        return;
    RECT f = frameOf(w->style);
    // The reverse of clientOrigin: a client area at 108, 81 under a WS_OVERLAPPEDWINDOW frame puts
    // the outer corner back at 100, 50.
    w->x = clientX - f.left;
    w->y = clientY - f.top;
}

void noteMinimised(HWND hwnd, bool minimised)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (WindowRecord* w = find(hwnd))
        w->minimised = minimised;
}

void forEachWindowOfThisThread(const std::function<void(HWND)>& fn)
{
    // Handles are collected first so that fn runs without the lock and may call back into this
    // layer or destroy windows. A window that an earlier call destroyed is still passed on, as a
    // handle with no record.
    std::vector<HWND> mine;
    DWORD self = GetCurrentThreadId();
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        for (auto& [k, w] : g_windows)
            if (w.thread == self)
                mine.push_back(reinterpret_cast<HWND>(k));
    }
    for (HWND h : mine)
        fn(h);
}

} // namespace detail

ATOM RegisterClassExA(const WNDCLASSEXA* wc)
{
    // takeFailure comes last, so a call rejected for its arguments does not use up a planned
    // failure.
    if (!wc || wc->cbSize != sizeof(WNDCLASSEXA) || !wc->lpszClassName || !wc->lpfnWndProc
        || takeFailure(g_failRegister)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    std::string name = lowered(wc->lpszClassName);
    if (g_classes.count(name)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    g_classes[name] = WindowClass{*wc, wc->lpszClassName};
    // The size is taken after the insertion, so the first class gets 0xC001 and the result is not
    // mistaken for the 0 of a failure. Windows are created by class name, not by this number.
    return static_cast<ATOM>(0xC000 + g_classes.size());
}

// Windows of the class keep working, as each record holds its own copy of the procedure pointer.
BOOL UnregisterClassA(const char* className, HINSTANCE)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    if (g_classes.erase(lowered(className)) == 0) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    return TRUE;
}

BOOL GetClassInfoExA(HINSTANCE, const char* className, WNDCLASSEXA* wc)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    auto it = g_classes.find(lowered(className));
    if (!wc || it == g_classes.end()) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return FALSE;
    }
    *wc = it->second.wc;
    // Points into the table's own string, so it is valid only until the class is unregistered.
    wc->lpszClassName = it->second.name.c_str();
    wc->lpszMenuName = nullptr;
    return TRUE;
}

HICON LoadIconA(HINSTANCE instance, std::uintptr_t resourceId)
{
    if (!instance)
        return resourceId == IDI_APPLICATION ? g_standardIcon : nullptr;
    // The program carries no icon resources of its own on this system; the
    // handle only names the resource it stands for.
    return reinterpret_cast<HICON>(0x10000 + resourceId);
}

// The handle is a number and not a pointer to anything: IDC_ARROW gives 0x27F00. The base keeps it
// from being null and apart from the stock objects below, where BLACK_BRUSH gives 0x30004.
HCURSOR LoadCursorA(HINSTANCE, std::uintptr_t resourceId) { return reinterpret_cast<HCURSOR>(0x20000 + resourceId); }

HGDIOBJ GetStockObject(int object) { return reinterpret_cast<HGDIOBJ>(static_cast<std::uintptr_t>(0x30000 + object)); }

HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
    int width, int height, HWND, HMENU, HINSTANCE, void*)
{
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        auto it = g_classes.find(lowered(className));
        if (it == g_classes.end()) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        proc = it->second.wc.lpfnWndProc;
    }
    // The planned failure is tested first, so a forced failure does not bring up the video
    // subsystem.
    if (takeFailure(g_failCreate) || !detail::ensureVideo()) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    RECT f = frameOf(style);
    // The caller gives the outer size: 816 x 639 with WS_OVERLAPPEDWINDOW leaves 800 x 600. A size
    // smaller than the frame becomes 1, as SDL needs a positive one.
    int clientW = std::max(1, width - f.left - f.right);
    int clientH = std::max(1, height - f.top - f.bottom);

    // The main thread makes a GL 3.3 core context for this window.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    // These attributes have to be set before SDL_CreateWindow, which chooses the window's pixel
    // format by them.
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | ((style & WS_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    if (!(style & WS_CAPTION))
        flags |= SDL_WINDOW_BORDERLESS;
    if (style & WS_THICKFRAME)
        flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* sdl = SDL_CreateWindow(title ? title : "", x + f.left, y + f.top, clientW, clientH, flags);
    if (!sdl) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    int systemW = 0, systemH = 0;
    // The result can be ignored: on failure both sizes stay 0, which the record takes to mean that
    // no size was reported.
    host::systemClientSize(sdl, &systemW, &systemH);

    HWND hwnd;
    bool destroyNow;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        hwnd = reinterpret_cast<HWND>(g_nextWindow);
        g_nextWindow += 0x10;
        WindowRecord& w = g_windows[key(hwnd)];
        w.thread = GetCurrentThreadId();
        w.proc = proc;
        w.style = style;
        w.exStyle = exStyle;
        w.x = x;
        w.y = y;
        w.clientW = clientW;
        w.clientH = clientH;
        w.systemW = systemW;
        w.systemH = systemH;
        w.visible = (style & WS_VISIBLE) != 0;
        w.sdl = sdl;
        w.sdlId = SDL_GetWindowID(sdl);
        // Read and cleared under the same lock that enters the record, so postWindowDestruction
        // either finds this window or has its flag seen here; a request cannot fall between the
        // two.
        destroyNow = g_pendingDestruction;
        g_pendingDestruction = false;
    }
    // The record is already in the table, so the procedure can use the handle during WM_CREATE.
    proc(hwnd, WM_CREATE, 0, 0);
    // Posted and not called, so the procedure hears of it only when the thread pumps its messages,
    // after WM_CREATE.
    if (destroyNow)
        PostMessageA(hwnd, WM_DESTROY, 0, 0);
    return hwnd;
}

BOOL DestroyWindow(HWND hwnd)
{
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        WindowRecord* w = find(hwnd);
        // Only the owning thread may destroy a window; for others the call fails as it does for an
        // unknown handle.
        if (!w || w->thread != GetCurrentThreadId()) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        proc = w->proc;
    }
    // The record stays in the table during WM_DESTROY, so the procedure can still query the
    // window.
    proc(hwnd, WM_DESTROY, 0, 0);
    SDL_Window* sdl = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        // Looked up again because the lock was free while the procedure ran. If the record has
        // gone by now, sdl stays null and the SDL window is not destroyed twice.
        if (WindowRecord* w = find(hwnd))
            sdl = w->sdl;
        g_windows.erase(key(hwnd));
    }
    // Destroyed after its record is erased, so sdlWindowFromHwnd no longer gives out the pointer.
    if (sdl)
        SDL_DestroyWindow(sdl);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    return find(hwnd) ? TRUE : FALSE;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    WindowRecord* w = find(hwnd);
    // Known windows all report process 1; an unknown handle gives process 0 and thread 0.
    if (processId)
        *processId = w ? 1 : 0;
    return w ? w->thread : 0;
}

LRESULT DispatchMessageA(const MSG* msg)
{
    if (!msg || !msg->hwnd)
        return 0;
    WNDPROC proc = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        if (WindowRecord* w = find(msg->hwnd))
            proc = w->proc;
    }
    // A message whose window has been destroyed since it was queued finds no record and is dropped
    // with 0.
    return proc ? proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

BOOL ShowWindow(HWND hwnd, int command)
{
    bool wasVisible;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        WindowRecord* w = find(hwnd);
        if (!w)
            return FALSE;
        wasVisible = w->visible;
        // A minimised window counts as visible; only SW_HIDE clears the flag.
        w->visible = command != SW_HIDE;
        if (command == SW_SHOWMINNOACTIVE)
            w->minimised = true;
        else if (command == SW_RESTORE || command == SW_SHOW)
            w->minimised = false;
    }
    detail::runOnWindowThread(hwnd, [hwnd, command] {
        // Looked up when the work runs, not when it is queued: from another thread that may be
        // later, and the window may be gone by then.
        SDL_Window* sdl = host::sdlWindowFromHwnd(hwnd);
        if (!sdl)
            return;
        switch (command) {
        case SW_HIDE:
            SDL_HideWindow(sdl);
            break;
        case SW_SHOWMINNOACTIVE:
            SDL_MinimizeWindow(sdl);
            break;
        case SW_RESTORE:
            // Restoring undoes a minimise and showing undoes a hide; the window may be in either
            // state.
            SDL_RestoreWindow(sdl);
            SDL_ShowWindow(sdl);
            break;
        default:
            SDL_ShowWindow(sdl);
            break;
        }
    });
    return wasVisible ? TRUE : FALSE;
}

// TRUE means that the window is known. From another thread the raise itself happens later, when
// the owner waits for a message.
BOOL SetForegroundWindow(HWND hwnd)
{
    return detail::runOnWindowThread(hwnd, [hwnd] {
        if (SDL_Window* sdl = host::sdlWindowFromHwnd(hwnd))
            SDL_RaiseWindow(sdl);
    }) ? TRUE : FALSE;
}

HWND SetFocus(HWND hwnd)
{
    // Raising the window already gives it the keyboard; nothing more to ask of the system.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM, LPARAM)
{
    // DestroyWindow calls the procedure again with WM_DESTROY before this returns, and does
    // nothing if called from a thread that does not own the window.
    if (msg == WM_CLOSE)
        DestroyWindow(hwnd);
    return 0;
}

// A minimised window answers with an empty rectangle, while the cached client size is kept for
// when it is restored.
BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    WindowRecord* w = find(hwnd);
    if (!w || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    *rect = w->minimised ? RECT{0, 0, 0, 0} : RECT{0, 0, w->clientW, w->clientH};
    return TRUE;
}

// Rebuilds the outer rectangle from the client size: 800 x 600 at 100, 50 with WS_OVERLAPPEDWINDOW
// gives 100, 50, 916, 689. Minimising does not change the answer.
BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    WindowRecord* w = find(hwnd);
    if (!w || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    RECT f = frameOf(w->style);
    *rect = RECT{w->x, w->y, w->x + f.left + w->clientW + f.right, w->y + f.top + w->clientH + f.bottom};
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL)
{
    if (!rect)
        return FALSE;
    // A client rectangle of 0, 0, 800, 600 with WS_OVERLAPPEDWINDOW becomes -8, -31, 808, 608,
    // which is 816 x 639 and the size CreateWindowExA takes apart again.
    RECT f = frameOf(style);
    rect->left -= f.left;
    rect->top -= f.top;
    rect->right += f.right;
    rect->bottom += f.bottom;
    return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags)
{
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        WindowRecord* w = find(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (!(flags & SWP_NOMOVE)) {
            w->x = x;
            w->y = y;
        }
        if (!(flags & SWP_NOSIZE)) {
            RECT f = frameOf(w->style);
            // cx and cy are outer sizes, so the frame comes off; the result stops at 0 and cannot
            // go negative.
            w->clientW = std::max(0, cx - f.left - f.right);
            w->clientH = std::max(0, cy - f.top - f.bottom);
        }
        if (flags & SWP_SHOWWINDOW)
            w->visible = true;
    }
    // The queries already see the new values. applySdlGeometry reads the record when it runs, so
    // several calls queued from another thread all apply the latest geometry.
    detail::runOnWindowThread(hwnd, [hwnd] { applySdlGeometry(hwnd); });
    return TRUE;
}

LONG GetWindowLongA(HWND hwnd, int index)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    WindowRecord* w = find(hwnd);
    if (!w)
        return 0;
    if (index == GWL_STYLE)
        return static_cast<LONG>(w->style);
    if (index == GWL_EXSTYLE)
        return static_cast<LONG>(w->exStyle);
    return 0;
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value)
{
    LONG previous = 0;
    bool show = false;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        WindowRecord* w = find(hwnd);
        if (!w)
            return 0;
        if (index == GWL_STYLE) {
            previous = static_cast<LONG>(w->style);
            w->style = static_cast<DWORD>(value);
            // Only a change from hidden to visible shows the window. Clearing WS_VISIBLE changes
            // the stored style but hides nothing.
            show = (w->style & WS_VISIBLE) && !w->visible;
            if (show)
                w->visible = true;
        } else if (index == GWL_EXSTYLE) {
            previous = static_cast<LONG>(w->exStyle);
            w->exStyle = static_cast<DWORD>(value);
        }
    }
    // The frame changes with the style; the client area keeps its size and
    // place on screen, as the outer rectangle is derived from the style.
    detail::runOnWindowThread(hwnd, [hwnd, show] {
        // The geometry goes first, so the window appears with its new frame.
        applySdlGeometry(hwnd);
        if (show)
            if (SDL_Window* sdl = host::sdlWindowFromHwnd(hwnd))
                SDL_ShowWindow(sdl);
    });
    return previous;
}

} // namespace win32

namespace host {

// The lock is released on return, so the pointer is good only as long as the owning thread has not
// destroyed the window.
SDL_Window* sdlWindowFromHwnd(win32::HWND hwnd)
{
    std::lock_guard<std::mutex> lock(win32::g_mutex);
    win32::WindowRecord* w = win32::find(hwnd);
    return w ? w->sdl : nullptr;
}

void presentSize(SDL_Window* window, int* width, int* height)
{
    {
        std::lock_guard<std::mutex> lock(win32::g_mutex);
        for (auto& [k, w] : win32::g_windows)
            if (w.sdl == window && w.systemW > 0 && w.systemH > 0) {
                *width = w.systemW;
                *height = w.systemH;
                return;
            }
    }
    // Reached for a window without a record or with a reported size of 0 x 0.
    SDL_GL_GetDrawableSize(window, width, height);
}

void postWindowDestruction()
{
    // Copied under the lock so that the posting is done without holding it.
    std::vector<std::pair<win32::HWND, win32::DWORD>> targets;
    {
        std::lock_guard<std::mutex> lock(win32::g_mutex);
        for (auto& [k, w] : win32::g_windows)
            targets.emplace_back(reinterpret_cast<win32::HWND>(k), w.thread);
        // With no window to tell, the request is left for CreateWindowExA to deliver.
        if (targets.empty())
            win32::g_pendingDestruction = true;
    }
    // The message alone removes nothing: a window's record and SDL window stay until DestroyWindow
    // is called for it.
    for (auto& [hwnd, thread] : targets)
        win32::detail::postToThread(thread, win32::MSG{hwnd, win32::WM_DESTROY, 0, 0, 0, {0, 0}});
}

} // namespace host

namespace host::test {
void failNextWindowCreations(int count) { win32::g_failCreate.store(count); }
void failNextClassRegistrations(int count) { win32::g_failRegister.store(count); }
bool isStandardIcon(win32::HICON icon) { return icon == win32::g_standardIcon; }
} // namespace host::test
