#pragma once
// The process entry. The game registers its main here (the platform library
// cannot link upward to it); WinMain runs it between the window object's
// construction and tear-down.

#include "Core/Types.h"
#include "Host/win32/Types.h"

using GameMainFn = i32 (*)();

void setGameMain(GameMainFn fn);

// Returns the game's main's result as the process status (-1 when no main
// was registered). The command line is not read.
int WinMain(win32::HINSTANCE instance, win32::HINSTANCE previous, char* cmdLine, int showCmd);
