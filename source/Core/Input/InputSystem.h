#pragma once
// The input layer's start, per-frame step and shut-down: the pad manager
// with its device-check thread, the mouse and the keyboard.

#include "Core/Types.h"
#include "Host/dinput/DirectInput.h"

struct InputInitParams {
    dinput::HINSTANCE* instance;
    dinput::HWND* window;
};

extern dinput::IDirectInput8A* g_directInput;
// The window the input was started with (the game's window).
extern dinput::HWND g_inputWindow;

i32 inputPreInit();
// 0 on success; 1 when the input object could not be made (a box says so).
i32 inputInit(InputInitParams* params);
void inputFrame();
void inputTerm();
