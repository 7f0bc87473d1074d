#pragma once
// The mouse buttons and relative motion, read once per frame. The buttons are
// the physical ones; the system's button swap is applied above.

#include "Core/Types.h"
#include "Host/dinput/DirectInput.h"

class CMouseDevice {
public:
    i32 init(dinput::IDirectInput8A* directInput, dinput::HWND window);
    void update();

    bool isLeftDown() const { return (button[0] & 0x80) != 0; }
    bool isLeftTriggered() const { return (buttonTriggered[0] & 0x80) != 0; }
    bool isRightDown() const { return (button[1] & 0x80) != 0; }
    bool isRightTriggered() const { return (buttonTriggered[1] & 0x80) != 0; }
    bool isMiddleDown() const { return (button[2] & 0x80) != 0; }
    bool isMiddleTriggered() const { return (buttonTriggered[2] & 0x80) != 0; }
    i32 getWheel() const { return wheel; }
    bool isWheelTriggered() const { return wheelStarted != 0; }

    dinput::IDirectInputDevice8A* device;
    i32 dx;
    i32 dy;
    i32 wheel;
    u8 button[8];
    u32 xStarted;
    u32 yStarted;
    u32 wheelStarted;
    u8 buttonTriggered[8];
    u8 present;
};

extern CMouseDevice g_mouse;
