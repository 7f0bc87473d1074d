#pragma once
// Where the input devices get their data: the system (SDL) by default, or
// fakes that a test installs. A device asks its backend for a source when it
// is created and reads it on every state read.

#include "Host/dinput/DInputTypes.h"

#include <memory>
#include <string>
#include <vector>

namespace dinput {

enum class DeviceKind { Keyboard, Mouse, Controller };
enum class DeviceStep { Create, DataFormat, CooperativeLevel, Property, Acquire };

class KeyboardSource {
public:
    virtual ~KeyboardSource() = default;
    // The 256 key bytes in scan-code order (0x80: held). False: input lost.
    virtual bool read(BYTE (&keys)[256]) = 0;
};

class MouseSource {
public:
    virtual ~MouseSource() = default;
    // Motion since the last read and the buttons held now. False: input lost.
    virtual bool read(DIMOUSESTATE2& state) = 0;
};

// A controller's raw reading. Axes in lX, lY, lZ, lRx, lRy, lRz, slider 0,
// slider 1 order, each from -1 to 1; the device scales them to its ranges.
struct ControllerReading {
    double axes[8] = {};
    DWORD pov[4] = {kPovCentred, kPovCentred, kPovCentred, kPovCentred};
    BYTE buttons[32] = {};
};

struct ControllerInfo {
    GUID instance{};
    std::string name;
    int axisCount = 6;
};

class ControllerSource {
public:
    virtual ~ControllerSource() = default;
    // False once the controller is gone (unplugged, lost).
    virtual bool attached() = 0;
    virtual bool read(ControllerReading& reading) = 0;
};

class InputBackend {
public:
    virtual ~InputBackend() = default;
    // False: the input object cannot be made.
    virtual bool available() { return true; }
    // An injected failure for a step of a device kind, else DI_OK.
    virtual HRESULT fault(DeviceKind, DeviceStep) { return DI_OK; }
    // A device was given this window as its owner.
    virtual void noteWindow(HWND) {}
    // Whether the game's window has the keyboard focus (foreground devices
    // read only then).
    virtual bool windowFocused() { return true; }
    virtual std::unique_ptr<KeyboardSource> keyboard() = 0;
    virtual std::unique_ptr<MouseSource> mouse() = 0;
    // The controllers attached now.
    virtual std::vector<ControllerInfo> controllers() = 0;
    // Null when no such controller is attached.
    virtual std::unique_ptr<ControllerSource> openController(const GUID& instance) = 0;
};

// Installs a backend for the devices created from now on; null restores the
// system's.
void setInputBackend(std::shared_ptr<InputBackend> backend);
std::shared_ptr<InputBackend> currentInputBackend();

} // namespace dinput
