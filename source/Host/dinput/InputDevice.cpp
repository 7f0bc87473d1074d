/*
 * Implements one device as a state machine over a keyboard, mouse or controller source. A caller
 * sets a data format, usually a cooperative level and properties, then acquires and reads states.
 * Most setup steps first ask the backend for an injected fault, so tests can fail them one by one.
 * Losing focus, the controller or a read drops the acquisition, and the caller must acquire again
 * before the next read.
 */
#include "Host/dinput/InputDevice.h"

#include <cmath>
#include <cstring>

namespace dinput {

InputDevice::InputDevice(std::shared_ptr<InputBackend> backend, std::unique_ptr<KeyboardSource> source)
    : m_kind(DeviceKind::Keyboard), m_backend(std::move(backend)), m_keyboard(std::move(source))
{
    m_info.name = "Keyboard";
    m_info.instance = GUID_SysKeyboard;
    m_info.axisCount = 0;
}

InputDevice::InputDevice(std::shared_ptr<InputBackend> backend, std::unique_ptr<MouseSource> source)
    : m_kind(DeviceKind::Mouse), m_backend(std::move(backend)), m_mouse(std::move(source))
{
    m_info.name = "Mouse";
    m_info.instance = GUID_SysMouse;
    m_info.axisCount = 3;
}

InputDevice::InputDevice(
    std::shared_ptr<InputBackend> backend, std::unique_ptr<ControllerSource> source, ControllerInfo info)
    : m_kind(DeviceKind::Controller), m_backend(std::move(backend)), m_controller(std::move(source)),
      m_info(std::move(info))
{
    // The count indexes the eight-entry range, reading and name arrays, so it is held to 0..8 here
    // and the loops need no check of their own.
    if (m_info.axisCount < 0)
        m_info.axisCount = 0;
    if (m_info.axisCount > 8)
        m_info.axisCount = 8;
}

ULONG InputDevice::AddRef() { return ++m_refs; }

ULONG InputDevice::Release()
{
    // Uses the decremented value itself, so only one caller can see zero and delete. The object
    // must not be touched after that.
    ULONG left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

const DIDATAFORMAT& InputDevice::formatOfKind() const
{
    switch (m_kind) {
    case DeviceKind::Keyboard:
        return c_dfDIKeyboard;
    case DeviceKind::Mouse:
        return c_dfDIMouse2;
    default:
        return c_dfDIJoystick;
    }
}

HRESULT InputDevice::SetDataFormat(const DIDATAFORMAT* format)
{
    // The format fixes the buffer size that GetDeviceState expects, so it cannot change while the
    // device is acquired.
    if (m_acquired)
        return DIERR_ACQUIRED;
    if (HRESULT hr = m_backend->fault(m_kind, DeviceStep::DataFormat); FAILED(hr))
        return hr;
    // Only the total size is compared with this kind's format, not the individual objects in it.
    if (!format || format->dwDataSize != formatOfKind().dwDataSize)
        return DIERR_INVALIDPARAM;
    // Keeps the pointer, not a copy, so the format must outlive the device.
    m_format = format;
    return DI_OK;
}

HRESULT InputDevice::SetCooperativeLevel(HWND window, DWORD flags)
{
    if (HRESULT hr = m_backend->fault(m_kind, DeviceStep::CooperativeLevel); FAILED(hr))
        return hr;
    const bool exclusive = (flags & DISCL_EXCLUSIVE) != 0;
    const bool nonExclusive = (flags & DISCL_NONEXCLUSIVE) != 0;
    const bool fore = (flags & DISCL_FOREGROUND) != 0;
    const bool back = (flags & DISCL_BACKGROUND) != 0;
    // Exactly one flag of each pair is required. DISCL_FOREGROUND with DISCL_NONEXCLUSIVE passes;
    // DISCL_FOREGROUND alone fails, because both exclusivity flags are then equally false.
    if (exclusive == nonExclusive || fore == back)
        return DIERR_INVALIDPARAM;
    // Only a background, non-exclusive device may go without a window.
    if ((fore || exclusive) && !window)
        return DIERR_INVALIDPARAM;
    m_cooperation = flags;
    if (window)
        m_backend->noteWindow(window);
    return DI_OK;
}

HRESULT InputDevice::SetProperty(DIPROPID property, const DIPROPHEADER* header)
{
    if (HRESULT hr = m_backend->fault(m_kind, DeviceStep::Property); FAILED(hr))
        return hr;
    // The header size, and then the total size, are checked before the header is cast to the
    // larger property struct it begins.
    if (!header || header->dwHeaderSize != sizeof(DIPROPHEADER))
        return DIERR_INVALIDPARAM;
    if (property == DIPROP_AXISMODE) {
        if (m_kind == DeviceKind::Keyboard)
            return DIERR_UNSUPPORTED;
        if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE)
            return DIERR_INVALIDPARAM;
        DWORD mode = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
        if (mode != DIPROPAXISMODE_ABS && mode != DIPROPAXISMODE_REL)
            return DIERR_INVALIDPARAM;
        // Stored for controllers too, but only mouse reads look at it.
        m_axisMode = mode;
        return DI_OK;
    }
    if (property == DIPROP_RANGE) {
        if (m_kind != DeviceKind::Controller)
            return DIERR_UNSUPPORTED;
        if (header->dwSize != sizeof(DIPROPRANGE))
            return DIERR_INVALIDPARAM;
        const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
        // An empty or reversed range is refused, so the span used for scaling is always positive.
        if (range->lMin >= range->lMax)
            return DIERR_INVALIDPARAM;
        if (header->dwHow == DIPH_DEVICE) {
            for (int i = 0; i < 8; ++i) {
                m_rangeMin[i] = range->lMin;
                m_rangeMax[i] = range->lMax;
            }
            return DI_OK;
        }
        // dwObj takes the same form as the dwType that EnumObjects reports, so a callback can pass
        // it straight back: the object with instance 2 sets the range of lZ.
        DWORD axis = DIDFT_GETINSTANCE(header->dwObj);
        bool isAxis = (DIDFT_GETTYPE(header->dwObj) & DIDFT_AXIS) != 0;
        if (header->dwHow != DIPH_BYID || !isAxis || axis >= static_cast<DWORD>(m_info.axisCount))
            return DIERR_INVALIDPARAM;
        m_rangeMin[axis] = range->lMin;
        m_rangeMax[axis] = range->lMax;
        return DI_OK;
    }
    return DIERR_UNSUPPORTED;
}

HRESULT InputDevice::Acquire()
{
    // A repeated acquire succeeds without asking the backend, so it does not use up an injected
    // failure.
    if (m_acquired)
        return DI_NOEFFECT;
    if (!m_format)
        return DIERR_INVALIDPARAM;
    if (HRESULT hr = m_backend->fault(m_kind, DeviceStep::Acquire); FAILED(hr))
        return hr;
    if (foreground() && !m_backend->windowFocused())
        return DIERR_OTHERAPPHASPRIO;
    if (m_controller && !m_controller->attached())
        return DIERR_INPUTLOST;
    m_acquired = true;
    return DI_OK;
}

HRESULT InputDevice::Unacquire()
{
    if (!m_acquired)
        return DI_NOEFFECT;
    m_acquired = false;
    return DI_OK;
}

HRESULT InputDevice::Poll()
{
    if (!m_acquired)
        return DIERR_NOTACQUIRED;
    // Only controllers need polling. Keyboard and mouse answer DI_NOEFFECT, which is a success
    // code.
    if (m_controller) {
        if (!m_controller->attached()) {
            m_acquired = false;
            return DIERR_INPUTLOST;
        }
        return DI_OK;
    }
    return DI_NOEFFECT;
}

HRESULT InputDevice::readController(DIJOYSTATE& state)
{
    ControllerReading reading;
    if (!m_controller->attached() || !m_controller->read(reading))
        return DIERR_INPUTLOST;
    // Axes the controller lacks stay 0, whatever range was set for them.
    LONG axes[8] = {};
    for (int i = 0; i < m_info.axisCount; ++i) {
        // Clamping keeps the scaled value inside the range even if a source overshoots.
        double x = reading.axes[i] < -1.0 ? -1.0 : (reading.axes[i] > 1.0 ? 1.0 : reading.axes[i]);
        // Subtracts as doubles so that a very wide range cannot overflow LONG.
        double span = static_cast<double>(m_rangeMax[i]) - static_cast<double>(m_rangeMin[i]);
        // Maps -1..1 linearly onto the range. With -1000..1000, 0.5 gives -1000 + 1.5 * 0.5 * 2000
        // = 500; with the unset range, a centred axis gives 32767.5, rounded to 32768.
        axes[i] = static_cast<LONG>(std::lround(m_rangeMin[i] + (x + 1.0) * 0.5 * span));
    }
    state.lX = axes[0];
    state.lY = axes[1];
    state.lZ = axes[2];
    state.lRx = axes[3];
    state.lRy = axes[4];
    state.lRz = axes[5];
    state.rglSlider[0] = axes[6];
    state.rglSlider[1] = axes[7];
    std::memcpy(state.rgdwPOV, reading.pov, sizeof(state.rgdwPOV));
    std::memcpy(state.rgbButtons, reading.buttons, sizeof(state.rgbButtons));
    return DI_OK;
}

HRESULT InputDevice::readMouse(DIMOUSESTATE2& state)
{
    DIMOUSESTATE2 motion{};
    if (!m_mouse->read(motion))
        return DIERR_INPUTLOST;
    state = motion;
    // The source reports motion only, so absolute mode sums it here: motions of 5 and then -2 read
    // as 5 and then 3. The sums start at 0 and carry on across Unacquire.
    if (m_axisMode == DIPROPAXISMODE_ABS) {
        m_mouseAbs[0] += motion.lX;
        m_mouseAbs[1] += motion.lY;
        m_mouseAbs[2] += motion.lZ;
        state.lX = m_mouseAbs[0];
        state.lY = m_mouseAbs[1];
        state.lZ = m_mouseAbs[2];
    }
    return DI_OK;
}

HRESULT InputDevice::GetDeviceState(DWORD size, void* data)
{
    if (!data || !m_format || size != m_format->dwDataSize)
        return DIERR_INVALIDPARAM;
    if (!m_acquired)
        return DIERR_NOTACQUIRED;
    // Focus is checked on each read as well as in Acquire, since it can go at any time in between.
    if (foreground() && !m_backend->windowFocused()) {
        m_acquired = false;
        return DIERR_INPUTLOST;
    }
    HRESULT hr = DI_OK;
    switch (m_kind) {
    case DeviceKind::Keyboard: {
        BYTE keys[256] = {};
        if (!m_keyboard->read(keys))
            hr = DIERR_INPUTLOST;
        else
            std::memcpy(data, keys, sizeof(keys));
        break;
    }
    case DeviceKind::Mouse: {
        DIMOUSESTATE2 state{};
        hr = readMouse(state);
        // The caller's buffer is written only on success, so a failed read leaves its old
        // contents.
        if (SUCCEEDED(hr))
            std::memcpy(data, &state, sizeof(state));
        break;
    }
    case DeviceKind::Controller: {
        DIJOYSTATE state{};
        hr = readController(state);
        if (SUCCEEDED(hr))
            std::memcpy(data, &state, sizeof(state));
        break;
    }
    }
    // A failed read ends the acquisition: later reads answer DIERR_NOTACQUIRED until Acquire
    // succeeds.
    if (FAILED(hr))
        m_acquired = false;
    return hr;
}

HRESULT InputDevice::GetDeviceInfo(DIDEVICEINSTANCEA* info)
{
    if (!info || info->dwSize != sizeof(DIDEVICEINSTANCEA))
        return DIERR_INVALIDPARAM;
    DWORD size = info->dwSize;
    std::memset(info, 0, sizeof(*info));
    info->dwSize = size;
    info->guidInstance = m_info.instance;
    info->guidProduct = m_info.instance;
    info->dwDevType = m_kind == DeviceKind::Keyboard ? DI8DEVCLASS_KEYBOARD
        : m_kind == DeviceKind::Mouse                ? DI8DEVCLASS_POINTER
                                                     : DI8DEVCLASS_GAMECTRL;
    // Copies at most kMaxPath - 1 characters; the memset above supplies the terminating zero for a
    // name that long.
    std::strncpy(info->tszInstanceName, m_info.name.c_str(), kMaxPath - 1);
    std::strncpy(info->tszProductName, m_info.name.c_str(), kMaxPath - 1);
    return DI_OK;
}

HRESULT InputDevice::EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, void* ref, DWORD flags)
{
    if (!callback)
        return DIERR_INVALIDPARAM;
    // Only axes are listed, so a filter without an axis flag succeeds with no callbacks.
    if (flags != DIDFT_ALL && (flags & DIDFT_AXIS) == 0)
        return DI_OK;
    const DWORD kind = m_kind == DeviceKind::Mouse ? DIDFT_RELAXIS : DIDFT_ABSAXIS;
    for (int i = 0; i < m_info.axisCount; ++i) {
        DIDEVICEOBJECTINSTANCEA object{};
        object.dwSize = sizeof(object);
        // Each axis is a four-byte LONG in DIJOYSTATE order, so lRz, axis 5, sits at offset 20.
        object.dwOfs = static_cast<DWORD>(4 * i);
        object.dwType = kind | DIDFT_MAKEINSTANCE(static_cast<DWORD>(i));
        static const char* const kNames[8] = {"X", "Y", "Z", "Rx", "Ry", "Rz", "Slider 0", "Slider 1"};
        std::strncpy(object.tszName, kNames[i], kMaxPath - 1);
        if (callback(&object, ref) == DIENUM_STOP)
            break;
    }
    return DI_OK;
}

} // namespace dinput
