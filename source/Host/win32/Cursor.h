#pragma once
// The cursor: its display count (shown while 0 or more) and its position.

#include "Host/win32/Types.h"

namespace win32 {

// Raises or lowers the display count and returns the new count.
int ShowCursor(BOOL show);
// Screen position of the cursor, as last reported by the window system.
BOOL GetCursorPos(POINT* point);
BOOL ScreenToClient(HWND hwnd, POINT* point);

} // namespace win32

namespace host::test {
int cursorDisplayCount();
void setCursorDisplayCount(int count);
} // namespace host::test
