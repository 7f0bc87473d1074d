/*
 * Helpers shared by the input devices.
 */
#include "Core/Input/InputDeviceCommon.h"

#include "Host/win32/MessageBox.h"

void showInputWarning(dinput::HWND window, const char* text)
{
    win32::MessageBoxA(window, text, "WARNING", win32::MB_ICONWARNING);
}

// Taking the pointer by reference lets it be nulled, so a repeated call does nothing.
void releaseInputDevice(dinput::IDirectInputDevice8A*& device)
{
    if (!device)
        return;
    device->Unacquire();
    device->Release();
    device = nullptr;
}
