/*
 * Implements the entry point and root object of the input interface on top of an InputBackend.
 * DirectInput8Create fetches the current backend and wraps it in a DirectInputObject, which lists
 * devices and opens them by GUID. The object shares ownership of the backend and passes it on to
 * the InputDevice objects it makes. Controller GUIDs come from the backend's list, while keyboard
 * and mouse have the fixed ones defined here.
 */
#include "Host/dinput/DirectInput.h"

#include "Host/dinput/InputBackend.h"
#include "Host/dinput/InputDevice.h"

#include <atomic>
#include <cstring>

namespace dinput {

// GUIDs are matched on all sixteen bytes, so these must differ from each other and from controller
// instances; CreateDevice tests the two system devices first.
const GUID IID_IDirectInput8A{0x56454957u, 0x0008, 0x0001, {'i', 'n', 'p', 'u', 't', 0, 0, 1}};
const GUID GUID_SysKeyboard{0x56454957u, 0x0008, 0x0002, {'k', 'e', 'y', 'b', 'o', 'a', 'r', 'd'}};
const GUID GUID_SysMouse{0x56454957u, 0x0008, 0x0003, {'m', 'o', 'u', 's', 'e', 0, 0, 0}};

const DIDATAFORMAT c_dfDIKeyboard{sizeof(DIDATAFORMAT), 0, 0, 256, 256, nullptr};
// Eleven objects: three axes and eight buttons.
const DIDATAFORMAT c_dfDIMouse2{sizeof(DIDATAFORMAT), 0, 0, sizeof(DIMOUSESTATE2), 11, nullptr};
// 44 objects: six axes, two sliders, four POVs and 32 buttons.
const DIDATAFORMAT c_dfDIJoystick{sizeof(DIDATAFORMAT), 0, 0, sizeof(DIJOYSTATE), 44, nullptr};

namespace {

class DirectInputObject final : public IDirectInput8A {
public:
    explicit DirectInputObject(std::shared_ptr<InputBackend> backend) : m_backend(std::move(backend)) {}

    ULONG AddRef() override { return ++m_refs; }
    ULONG Release() override
    {
        // The decremented value is kept in a local so that just one thread sees zero, and nothing
        // reads the object after the delete.
        ULONG left = --m_refs;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT CreateDevice(REFGUID guid, IDirectInputDevice8A** device, void*) override
    {
        if (!device)
            return DIERR_INVALIDPARAM;
        *device = nullptr;
        if (guid == GUID_SysKeyboard) {
            // Asked before the source is opened, so a failure here leaves nothing to undo. Only
            // negative results stop creation; a positive one such as DI_NOEFFECT passes.
            if (HRESULT hr = m_backend->fault(DeviceKind::Keyboard, DeviceStep::Create); FAILED(hr))
                return hr;
            auto source = m_backend->keyboard();
            if (!source)
                return DIERR_DEVICENOTREG;
            *device = new InputDevice(m_backend, std::move(source));
            return DI_OK;
        }
        if (guid == GUID_SysMouse) {
            if (HRESULT hr = m_backend->fault(DeviceKind::Mouse, DeviceStep::Create); FAILED(hr))
                return hr;
            auto source = m_backend->mouse();
            if (!source)
                return DIERR_DEVICENOTREG;
            *device = new InputDevice(m_backend, std::move(source));
            return DI_OK;
        }
        // Any other GUID is taken as a controller, so this fault applies even when the GUID turns
        // out to be unknown.
        if (HRESULT hr = m_backend->fault(DeviceKind::Controller, DeviceStep::Create); FAILED(hr))
            return hr;
        for (const ControllerInfo& info : m_backend->controllers()) {
            if (!(info.instance == guid))
                continue;
            auto source = m_backend->openController(guid);
            if (!source)
                return DIERR_DEVICENOTREG;
            *device = new InputDevice(m_backend, std::move(source), info);
            return DI_OK;
        }
        return DIERR_DEVICENOTREG;
    }

    HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, void* ref, DWORD) override
    {
        if (!callback)
            return DIERR_INVALIDPARAM;
        // Returns false once the callback asks to stop. The record lives on the stack for one
        // call, so a callback must copy what it keeps.
        auto offer = [&](const GUID& guid, const std::string& name, DWORD type) {
            DIDEVICEINSTANCEA instance{};
            instance.dwSize = sizeof(instance);
            instance.guidInstance = guid;
            instance.guidProduct = guid;
            instance.dwDevType = type;
            // The record starts zeroed and its last byte is never written, so a 300-character name
            // is cut to 259 and still terminated.
            std::strncpy(instance.tszInstanceName, name.c_str(), kMaxPath - 1);
            std::strncpy(instance.tszProductName, name.c_str(), kMaxPath - 1);
            return callback(&instance, ref) != DIENUM_STOP;
        };
        // A stop by the callback skips the remaining devices but still answers DI_OK.
        if (deviceClass == DI8DEVCLASS_ALL || deviceClass == DI8DEVCLASS_KEYBOARD)
            if (!offer(GUID_SysKeyboard, "Keyboard", DI8DEVCLASS_KEYBOARD))
                return DI_OK;
        if (deviceClass == DI8DEVCLASS_ALL || deviceClass == DI8DEVCLASS_POINTER)
            if (!offer(GUID_SysMouse, "Mouse", DI8DEVCLASS_POINTER))
                return DI_OK;
        if (deviceClass == DI8DEVCLASS_ALL || deviceClass == DI8DEVCLASS_GAMECTRL)
            for (const ControllerInfo& info : m_backend->controllers())
                if (!offer(info.instance, info.name, DI8DEVCLASS_GAMECTRL))
                    return DI_OK;
        return DI_OK;
    }

private:
    // Private, so outside code cannot delete the object and has to go through Release.
    ~DirectInputObject() override = default;

    // Starts at one, which is the reference DirectInput8Create hands to its caller.
    std::atomic<ULONG> m_refs{1};
    std::shared_ptr<InputBackend> m_backend;
};

} // namespace

HRESULT DirectInput8Create(HINSTANCE, DWORD version, REFIID iid, void** out, void*)
{
    if (!out)
        return DIERR_INVALIDPARAM;
    *out = nullptr;
    if (!(iid == IID_IDirectInput8A) || version != DIRECTINPUT_VERSION)
        return DIERR_INVALIDPARAM;
    std::shared_ptr<InputBackend> backend = currentInputBackend();
    if (!backend || !backend->available())
        return DIERR_NOTINITIALIZED;
    *out = static_cast<IDirectInput8A*>(new DirectInputObject(std::move(backend)));
    return DI_OK;
}

} // namespace dinput
