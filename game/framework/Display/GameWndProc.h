#pragma once
// The game's window procedure, run on the window thread: quitting (the exit
// dialog, Alt+F4, closing in exclusive full screen, the window's
// destruction), activation and focus, sizing and Alt+Enter as mode requests,
// and the hand-over of application activation to the main loop.

#include "Host/win32/Types.h"

win32::LRESULT GameWndProc(win32::HWND hwnd, win32::UINT msg, win32::WPARAM wParam, win32::LPARAM lParam);
