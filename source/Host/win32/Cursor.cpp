#include "Host/win32/Cursor.h"

#include "Host/win32/WindowSystem.h"

#include <SDL.h>

#include <atomic>

namespace win32 {
namespace {
std::atomic<int> g_displayCount{0};
std::atomic<LONG> g_cursorX{0};
std::atomic<LONG> g_cursorY{0};
} // namespace

namespace detail {
void noteCursor(HWND hwnd, int clientX, int clientY)
{
    POINT origin;
    if (!clientOrigin(hwnd, &origin))
        return;
    g_cursorX.store(origin.x + clientX);
    g_cursorY.store(origin.y + clientY);
}
} // namespace detail

int ShowCursor(BOOL show)
{
    int count = show ? g_displayCount.fetch_add(1) + 1 : g_displayCount.fetch_sub(1) - 1;
    // Only the thread that owns the window talks to the window system; the
    // game posts its cursor requests there.
    if (detail::threadPumpsEvents())
        SDL_ShowCursor(count >= 0 ? SDL_ENABLE : SDL_DISABLE);
    return count;
}

BOOL GetCursorPos(POINT* point)
{
    if (!point)
        return FALSE;
    *point = POINT{g_cursorX.load(), g_cursorY.load()};
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    POINT origin;
    if (!point || !detail::clientOrigin(hwnd, &origin))
        return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

} // namespace win32

namespace host::test {
int cursorDisplayCount() { return win32::g_displayCount.load(); }
void setCursorDisplayCount(int count) { win32::g_displayCount.store(count); }
} // namespace host::test
