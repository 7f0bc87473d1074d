/*
 * Declares the device that callers hold through the interface. The constructor used fixes the kind
 * and fills the one source that goes with it, leaving the other two null. Format, cooperation and
 * acquisition are plain fields without a lock; only the reference count is atomic.
 */
#pragma once
// One input device of the stand-in: the state machine of data format,
// cooperative level, properties and acquisition around a backend source.

#include "Host/dinput/DirectInput.h"
#include "Host/dinput/InputBackend.h"

#include <atomic>

namespace dinput {

class InputDevice final : public IDirectInputDevice8A {
public:
    InputDevice(std::shared_ptr<InputBackend> backend, std::unique_ptr<KeyboardSource> source);
    InputDevice(std::shared_ptr<InputBackend> backend, std::unique_ptr<MouseSource> source);
    InputDevice(std::shared_ptr<InputBackend> backend, std::unique_ptr<ControllerSource> source, ControllerInfo info);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT SetProperty(DIPROPID property, const DIPROPHEADER* header) override;
    HRESULT Acquire() override;
    HRESULT Unacquire() override;
    HRESULT Poll() override;
    HRESULT GetDeviceState(DWORD size, void* data) override;
    HRESULT GetDeviceInfo(DIDEVICEINSTANCEA* info) override;
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* ref, DWORD flags) override;

private:
    // Private so that a device can end only through Release, which means it must live on the heap.
    ~InputDevice() override = default;
    const DIDATAFORMAT& formatOfKind() const;
    // False until a cooperative level is set, so such a device skips the focus checks.
    bool foreground() const { return (m_cooperation & DISCL_FOREGROUND) != 0; }
    HRESULT readController(DIJOYSTATE& state);
    HRESULT readMouse(DIMOUSESTATE2& state);

    // Starts at 1: the creator already owns a reference.
    std::atomic<ULONG> m_refs{1};
    DeviceKind m_kind;
    std::shared_ptr<InputBackend> m_backend;
    std::unique_ptr<KeyboardSource> m_keyboard;
    std::unique_ptr<MouseSource> m_mouse;
    std::unique_ptr<ControllerSource> m_controller;
    ControllerInfo m_info;
    // Borrowed from the caller; null until SetDataFormat, and Acquire refuses until then.
    const DIDATAFORMAT* m_format = nullptr;
    DWORD m_cooperation = 0;
    bool m_acquired = false;
    DWORD m_axisMode = DIPROPAXISMODE_ABS;
    LONG m_mouseAbs[3] = {0, 0, 0};
    // Axis ranges; the unset range is 0..65535.
    LONG m_rangeMin[8] = {};
    LONG m_rangeMax[8] = {65535, 65535, 65535, 65535, 65535, 65535, 65535, 65535};
};

} // namespace dinput
