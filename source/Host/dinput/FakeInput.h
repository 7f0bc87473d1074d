#pragma once
// Fake keyboard, mouse and controllers for tests: install a FakeInput and
// every input device made afterwards reads from it. Controllers may be
// plugged, lost and unplugged from any thread.

#include "Host/dinput/InputBackend.h"

#include <map>
#include <mutex>
#include <utility>

namespace host::test {

struct FakePadState {
    // lX, lY, lZ, lRx, lRy, lRz in the -1000..1000 range the game sets.
    dinput::LONG axes[6] = {};
    dinput::DWORD pov = dinput::kPovCentred;
    dinput::BYTE buttons[32] = {};
};

class FakeInput final : public dinput::InputBackend, public std::enable_shared_from_this<FakeInput> {
public:
    // Keyboard: key bytes in scan-code order; a failing read reports the
    // input as lost (as with the window in the background).
    dinput::BYTE keys[256] = {};
    bool keyboardReadFails = false;
    void pressKey(int code) { keys[code & 0xFF] = 0x80; }
    void releaseKey(int code) { keys[code & 0xFF] = 0; }

    // Mouse: the motion of the next read (consumed by it) and the buttons.
    dinput::DIMOUSESTATE2 mouseNext{};
    bool mouseReadFails = false;

    bool unavailable = false;
    bool focused = true;
    // Answers for (kind, step); an acquire answer counts down when given a count.
    void failStep(dinput::DeviceKind kind, dinput::DeviceStep step, dinput::HRESULT hr);
    // The controller's acquire answers DIERR_INPUTLOST this many times (-1: always).
    void setAcquireLost(int times);
    int acquireCalls() const;

    // Plugs in a controller with that instance name; returns its index.
    int plugPad(const std::string& name);
    void unplugPad(int index);
    // A lost controller stays in the list but fails every poll and read.
    void losePad(int index);
    void setPad(int index, const FakePadState& state);
    int padOpenCount() const;

    bool available() override { return !unavailable; }
    dinput::HRESULT fault(dinput::DeviceKind kind, dinput::DeviceStep step) override;
    bool windowFocused() override { return focused; }
    std::unique_ptr<dinput::KeyboardSource> keyboard() override;
    std::unique_ptr<dinput::MouseSource> mouse() override;
    std::vector<dinput::ControllerInfo> controllers() override;
    std::unique_ptr<dinput::ControllerSource> openController(const dinput::GUID& instance) override;

    struct Pad {
        dinput::ControllerInfo info;
        FakePadState state;
        bool attached = true;
        bool lost = false;
    };
    bool padAttached(const dinput::GUID& instance);
    bool readPad(const dinput::GUID& instance, dinput::ControllerReading& reading);

private:
    mutable std::mutex m_mutex;
    std::map<std::pair<int, int>, dinput::HRESULT> m_faults;
    int m_acquireLost = 0;
    int m_acquireCalls = 0;
    int m_opens = 0;
    std::vector<Pad> m_pads;
};

// Installs a fresh FakeInput for a test's scope.
class ScopedFakeInput {
public:
    ScopedFakeInput();
    ~ScopedFakeInput();
    FakeInput* operator->() { return m_fake.get(); }
    FakeInput& get() { return *m_fake; }

private:
    std::shared_ptr<FakeInput> m_fake;
};

} // namespace host::test
