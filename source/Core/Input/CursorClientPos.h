#pragma once
// The cursor position in the client coordinates of the game's window (from
// the window system, not from the mouse device).

#include "Core/Types.h"

// Writes {x, y, 0, 0}; {0, 0, 0, 0} and false when there is no game window
// or no position.
bool getCursorClientPos(f32 out[4]);

namespace host::test {
// Until cleared, getCursorClientPos answers this client position.
void setCursorClientPos(i32 x, i32 y);
void clearCursorClientPos();
} // namespace host::test
