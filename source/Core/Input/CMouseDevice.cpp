/*
 * Opens the mouse through DirectInput in relative mode and turns each read into motion, button
 * presses and movement starts. The previous motion and buttons stay in the members, and update
 * compares them with the new state before overwriting them.
 */
#include "Core/Input/CMouseDevice.h"

#include "Core/Input/InputDeviceCommon.h"

#include <cstring>

CMouseDevice g_mouse{};

i32 CMouseDevice::init(dinput::IDirectInput8A* directInput, dinput::HWND window)
{
    using namespace dinput;
    if (!directInput || !window) {
        present = 0;
        return 1;
    }
    present = 1;
    if (dinput::FAILED(directInput->CreateDevice(GUID_SysMouse, &device, nullptr))) {
        device = nullptr;
        showInputWarning(window, "NO MOUSE!");
        return 1;
    }
    if (dinput::FAILED(device->SetDataFormat(&c_dfDIMouse2))) {
        showInputWarning(window, "マウスのデータフォーマットを設定できません");
        return 1;
    }
    if (dinput::FAILED(device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) {
        showInputWarning(window, "マウスの協調モードを設定できません");
        return 1;
    }
    DIPROPDWORD mode{};
    mode.diph.dwSize = sizeof(DIPROPDWORD);
    mode.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    // DIPH_DEVICE addresses the whole device, and DirectInput then requires dwObj to be 0.
    mode.diph.dwObj = 0;
    mode.diph.dwHow = DIPH_DEVICE;
    // In relative mode the axes report motion since the last read, so update can store them as
    // deltas directly.
    mode.dwData = DIPROPAXISMODE_REL;
    if (dinput::FAILED(device->SetProperty(DIPROP_AXISMODE, &mode.diph))) {
        showInputWarning(window, "マウスのプロパティを設定できません");
        return 1;
    }
    device->Acquire();
    return 0;
}

void CMouseDevice::update()
{
    dinput::DIMOUSESTATE2 state{};
    if (!device || dinput::FAILED(device->GetDeviceState(sizeof(state), &state))) {
        if (device)
            device->Acquire();
        // Keep the held buttons only: no motion, and no press or movement
        // start reported again from the last good read.
        dx = dy = wheel = 0;
        xStarted = yStarted = wheelStarted = 0;
        std::memset(buttonTriggered, 0, sizeof(buttonTriggered));
        return;
    }
    // These tests need the old deltas, so they come before the assignments below. Motion of 0, 5,
    // 3 over three frames sets xStarted on the second only.
    xStarted = (dx == 0 && state.lX != 0) ? 1 : 0;
    yStarted = (dy == 0 && state.lY != 0) ? 1 : 0;
    wheelStarted = (wheel == 0 && state.lZ != 0) ? 1 : 0;
    // A bit is set only where the button is down now and was up before.
    for (int b = 0; b < 8; ++b)
        buttonTriggered[b] = (button[b] ^ state.rgbButtons[b]) & state.rgbButtons[b];
    dx = state.lX;
    dy = state.lY;
    wheel = state.lZ;
    std::memcpy(button, state.rgbButtons, sizeof(button));
}
