/*
 * Answers the cursor position in client coordinates, from a stored override while one is set and
 * otherwise from the window system. The override lives in three atomics shared by the setter, the
 * clearer and the reader.
 */
#include "Core/Input/CursorClientPos.h"

#include "Core/App/CAppWindow.h"
#include "Host/win32/Cursor.h"

#include <atomic>

namespace {
std::atomic<bool> g_overridden{false};
std::atomic<i32> g_overrideX{0};
std::atomic<i32> g_overrideY{0};
} // namespace

bool getCursorClientPos(f32 out[4])
{
    out[0] = out[1] = out[2] = out[3] = 0.0f;
    if (g_overridden.load()) {
        out[0] = static_cast<f32>(g_overrideX.load());
        out[1] = static_cast<f32>(g_overrideY.load());
        return true;
    }
    // The game's own window: the window in front may be another program's.
    win32::HWND window = g_appWindow ? g_appWindow->window : nullptr;
    win32::POINT p{};
    // GetCursorPos gives screen coordinates, which ScreenToClient converts in place; on failure
    // out keeps its zeros.
    if (!window || !win32::GetCursorPos(&p) || !win32::ScreenToClient(window, &p))
        return false;
    out[0] = static_cast<f32>(p.x);
    out[1] = static_cast<f32>(p.y);
    return true;
}

namespace host::test {
void setCursorClientPos(i32 x, i32 y)
{
    g_overrideX.store(x);
    g_overrideY.store(y);
    // The flag goes last, so a reader that sees it set also finds the coordinates stored.
    g_overridden.store(true);
}
void clearCursorClientPos() { g_overridden.store(false); }
} // namespace host::test
