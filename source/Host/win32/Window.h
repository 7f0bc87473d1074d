#pragma once
// Windows: the class, creation with its styles, showing, the window procedure
// and its default, and the window and client rectangles. The window lives on
// the thread that created it (the SDL window is made there); calls from other
// threads change the cached state at once and hand the SDL work to that
// thread, and queries answer from the cached state, so nothing blocks on it.

#include "Host/win32/Types.h"

namespace win32 {

using ATOM = WORD;
using HICON = struct HICON__*;
using HCURSOR = struct HCURSOR__*;
using HBRUSH = struct HBRUSH__*;
using HGDIOBJ = void*;
using HMENU = struct HMENU__*;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
    HICON hIconSm;
};

// Class styles.
constexpr UINT CS_VREDRAW = 0x1;
constexpr UINT CS_HREDRAW = 0x2;
constexpr UINT CS_OWNDC = 0x20;

// Window styles.
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_THICKFRAME = 0x00040000u;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000u;
constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000u;
constexpr DWORD WS_EX_APPWINDOW = 0x00040000u;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_RESTORE = 9;

// SetWindowPos.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-2));
constexpr UINT SWP_NOSIZE = 0x1;
constexpr UINT SWP_NOMOVE = 0x2;
constexpr UINT SWP_NOZORDER = 0x4;
constexpr UINT SWP_NOACTIVATE = 0x10;
constexpr UINT SWP_FRAMECHANGED = 0x20;
constexpr UINT SWP_SHOWWINDOW = 0x40;

constexpr int GWL_STYLE = -16;
constexpr int GWL_EXSTYLE = -20;

// Resource ids of the standard icon and cursor, and the stock brush.
constexpr std::uintptr_t IDI_APPLICATION = 32517;
constexpr std::uintptr_t IDC_ARROW = 32512;
constexpr int BLACK_BRUSH = 4;

ATOM RegisterClassExA(const WNDCLASSEXA* wc);
BOOL UnregisterClassA(const char* className, HINSTANCE instance);
BOOL GetClassInfoExA(HINSTANCE instance, const char* className, WNDCLASSEXA* wc);
HICON LoadIconA(HINSTANCE instance, std::uintptr_t resourceId);
HCURSOR LoadCursorA(HINSTANCE instance, std::uintptr_t resourceId);
HGDIOBJ GetStockObject(int object);

// Creates the window on the calling thread, which then owns it and must pump
// its messages. WM_CREATE reaches the procedure before this returns. Null when
// the class is unknown or the system cannot make a window.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style, int x, int y,
    int width, int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

BOOL ShowWindow(HWND hwnd, int command);
BOOL SetForegroundWindow(HWND hwnd);
HWND SetFocus(HWND hwnd);

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
// Widens a client rectangle by the frame of `style` (no menu).
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
LONG GetWindowLongA(HWND hwnd, int index);
LONG SetWindowLongA(HWND hwnd, int index, LONG value);

} // namespace win32

namespace host::test {

// The next `count` window creations fail.
void failNextWindowCreations(int count);
// The next `count` class registrations fail.
void failNextClassRegistrations(int count);
// Whether the icon handle is the standard application icon.
bool isStandardIcon(win32::HICON icon);

} // namespace host::test
