#pragma once
// What the keyboard, mouse and pad code share: the warning box of a failed
// start-up step and the release of a device at shut-down.

#include "Host/dinput/DirectInput.h"

// Shows a "WARNING" box with a warning icon over `window`.
void showInputWarning(dinput::HWND window, const char* text);

// When a device is held: unacquires and releases it and clears the pointer.
void releaseInputDevice(dinput::IDirectInputDevice8A*& device);
