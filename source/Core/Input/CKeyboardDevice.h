#pragma once
// The keyboard, read once per frame into per-key held, pressed, repeat and
// released bytes (bit 7 set), indexed by scan code.

#include "Core/Types.h"
#include "Host/dinput/DirectInput.h"

class CKeyboardDevice {
public:
    // 0 on success, 1 when a step failed (its warning box was shown).
    i32 init(dinput::IDirectInput8A* directInput, dinput::HWND window);
    void update();

    bool keyDown(u32 scanCode) const { return scanCode < 256 && (down[scanCode] & 0x80) != 0; }
    bool keyTriggered(u32 scanCode) const { return scanCode < 256 && (triggered[scanCode] & 0x80) != 0; }
    bool keyRepeat(u32 scanCode) const { return scanCode < 256 && (repeat[scanCode] & 0x80) != 0; }

    dinput::IDirectInputDevice8A* device;
    u8 down[256];
    u8 triggered[256];
    u8 repeat[256];
    u8 released[256];
    i32 repeatCounter[256];
    i32 repeatDelay;
    u8 present;
    u8 noRepeat[256];
};

extern CKeyboardDevice g_keyboard;
