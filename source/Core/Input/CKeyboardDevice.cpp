/*
 * Opens the system keyboard through DirectInput and derives key edges and repeats by comparing
 * each new state with the previous one. down carries the state between updates, so an edge byte
 * lasts until the next update.
 */
#include "Core/Input/CKeyboardDevice.h"

#include "Core/Input/InputDeviceCommon.h"

#include <cstring>

CKeyboardDevice g_keyboard{};

i32 CKeyboardDevice::init(dinput::IDirectInput8A* directInput, dinput::HWND window)
{
    using namespace dinput;
    if (!directInput || !window) {
        present = 0;
        return 1;
    }
    present = 1;
    repeatDelay = 20;
    if (dinput::FAILED(directInput->CreateDevice(GUID_SysKeyboard, &device, nullptr))) {
        device = nullptr;
        showInputWarning(window, "NO KEYBOARD!");
        return 1;
    }
    if (dinput::FAILED(device->SetDataFormat(&c_dfDIKeyboard))) {
        showInputWarning(window, "キーボードのデータフォーマットを設定できません");
        return 1;
    }
    if (dinput::FAILED(device->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_FOREGROUND))) {
        showInputWarning(window, "キーボードの協調モードを設定できません");
        return 1;
    }
    // The result is not needed here: update acquires again whenever a read fails, as happens when
    // the window loses the foreground.
    device->Acquire();
    std::memset(noRepeat, 0, sizeof(noRepeat));
    return 0;
}

void CKeyboardDevice::update()
{
    u8 now[256];
    if (!device || dinput::FAILED(device->GetDeviceState(sizeof(now), now))) {
        if (device)
            device->Acquire();
        // Only what is held carries over: an edge of the last good read
        // repeated on every failed frame would press the key again.
        std::memset(triggered, 0, sizeof(triggered));
        std::memset(repeat, 0, sizeof(repeat));
        std::memset(released, 0, sizeof(released));
        return;
    }
    for (int k = 0; k < 256; ++k) {
        const u8 before = down[k];
        // A byte going from 0x00 to 0x80 sets triggered, the way back sets released, and a held
        // key sets neither.
        const u8 changed = before ^ now[k];
        triggered[k] = changed & now[k];
        released[k] = changed & static_cast<u8>(~now[k]);
        if ((now[k] & 0x80) == 0) {
            repeatCounter[k] = 0;
            noRepeat[k] = 0;
            repeat[k] = 0;
        } else if (noRepeat[k]) {
            // A key marked in noRepeat stays silent while held; the mark is cleared once the key
            // is seen up.
            repeat[k] = 0;
            repeatCounter[k] = 0;
        } else if (repeatCounter[k] < repeatDelay) {
            ++repeatCounter[k];
            // With a delay of 20, repeat is set on frame 1, clear on frames 2 to 19 and set on
            // frame 20. After that no branch changes it, so it stays set until the key goes up or
            // a read fails.
            repeat[k] = (repeatCounter[k] == 1 || repeatCounter[k] >= repeatDelay) ? now[k] : 0;
        }
        down[k] = now[k];
    }
}
