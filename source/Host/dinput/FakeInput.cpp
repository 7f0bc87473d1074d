/*
 * Serves scripted keyboard, mouse and pad state to input devices in place of real hardware. A test
 * edits the FakeInput, the source objects handed out here read from it, and each source shares
 * ownership so the state outlives the scope that installed it. Pads are matched by GUID on every
 * poll and read, so plugging, losing or unplugging one shows at the next call. One mutex guards
 * pads, faults and counters, while the public keyboard and mouse fields are read without it.
 */
#include "Host/dinput/FakeInput.h"

#include <cstring>

namespace host::test {
namespace {

using namespace dinput;

class FakeKeyboardSource final : public KeyboardSource {
public:
    explicit FakeKeyboardSource(std::shared_ptr<FakeInput> f) : m_fake(std::move(f)) {}
    bool read(BYTE (&keys)[256]) override
    {
        if (m_fake->keyboardReadFails)
            return false;
        std::memcpy(keys, m_fake->keys, sizeof(keys));
        return true;
    }

private:
    std::shared_ptr<FakeInput> m_fake;
};

class FakeMouseSource final : public MouseSource {
public:
    explicit FakeMouseSource(std::shared_ptr<FakeInput> f) : m_fake(std::move(f)) {}
    bool read(DIMOUSESTATE2& state) override
    {
        // A failing read returns before the motion is cleared, so pending movement waits for the
        // next good read.
        if (m_fake->mouseReadFails)
            return false;
        state = m_fake->mouseNext;
        // Motion is relative, so it is handed out once: with lX = 5, the first read gives 5 and
        // the second 0. Buttons stay as set until the test changes them.
        m_fake->mouseNext.lX = m_fake->mouseNext.lY = m_fake->mouseNext.lZ = 0;
        return true;
    }

private:
    std::shared_ptr<FakeInput> m_fake;
};

class FakeControllerSource final : public ControllerSource {
public:
    FakeControllerSource(std::shared_ptr<FakeInput> f, GUID id) : m_fake(std::move(f)), m_id(id) {}
    bool attached() override { return m_fake->padAttached(m_id); }
    bool read(ControllerReading& reading) override { return m_fake->readPad(m_id, reading); }

private:
    std::shared_ptr<FakeInput> m_fake;
    GUID m_id;
};

// The index makes each pad's GUID distinct. It stays valid because pads are flagged as gone but
// not erased from the list.
GUID padGuid(int index) { return GUID{0x46414B45u, 0x0001, static_cast<std::uint16_t>(index), {'f', 'a', 'k', 'e'}}; }

} // namespace

void FakeInput::failStep(DeviceKind kind, DeviceStep step, HRESULT hr)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The answer repeats on every later call for this pair; setting DI_OK clears it.
    m_faults[{static_cast<int>(kind), static_cast<int>(step)}] = hr;
}

void FakeInput::setAcquireLost(int times)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_acquireLost = times;
}

int FakeInput::acquireCalls() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_acquireCalls;
}

HRESULT FakeInput::fault(DeviceKind kind, DeviceStep step)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Each controller acquire that gets here is counted, including the ones made to fail. With
    // setAcquireLost(2), two calls answer DIERR_INPUTLOST and the third goes on to the fault
    // table; a negative count is not decremented and so does not run out.
    if (kind == DeviceKind::Controller && step == DeviceStep::Acquire) {
        ++m_acquireCalls;
        if (m_acquireLost != 0) {
            if (m_acquireLost > 0)
                --m_acquireLost;
            return DIERR_INPUTLOST;
        }
    }
    auto it = m_faults.find({static_cast<int>(kind), static_cast<int>(step)});
    return it == m_faults.end() ? DI_OK : it->second;
}

int FakeInput::plugPad(const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Pad pad;
    pad.info.instance = padGuid(static_cast<int>(m_pads.size()));
    pad.info.name = name;
    pad.info.axisCount = 6;
    m_pads.push_back(pad);
    return static_cast<int>(m_pads.size()) - 1;
}

void FakeInput::unplugPad(int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The entry stays so that other indices keep their meaning; at() throws for an index that was
    // not plugged.
    m_pads.at(static_cast<std::size_t>(index)).attached = false;
}

void FakeInput::losePad(int index)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pads.at(static_cast<std::size_t>(index)).lost = true;
}

void FakeInput::setPad(int index, const FakePadState& state)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pads.at(static_cast<std::size_t>(index)).state = state;
}

int FakeInput::padOpenCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_opens;
}

std::unique_ptr<KeyboardSource> FakeInput::keyboard() { return std::make_unique<FakeKeyboardSource>(shared_from_this()); }

std::unique_ptr<MouseSource> FakeInput::mouse() { return std::make_unique<FakeMouseSource>(shared_from_this()); }

std::vector<ControllerInfo> FakeInput::controllers()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<ControllerInfo> list;
    for (const Pad& p : m_pads)
        if (p.attached)
            list.push_back(p.info);
    return list;
}

// Counts attempts, not successes: asking for an absent pad still raises padOpenCount.
std::unique_ptr<ControllerSource> FakeInput::openController(const GUID& instance)
{
    {
        // The lock must end before padAttached, which takes the same non-recursive mutex.
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_opens;
    }
    if (!padAttached(instance))
        return nullptr;
    return std::make_unique<FakeControllerSource>(shared_from_this(), instance);
}

bool FakeInput::padAttached(const GUID& instance)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Pad& p : m_pads)
        if (p.info.instance == instance)
            return p.attached && !p.lost;
    return false;
}

bool FakeInput::readPad(const GUID& instance, ControllerReading& reading)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const Pad& p : m_pads) {
        if (!(p.info.instance == instance))
            continue;
        if (!p.attached || p.lost)
            return false;
        // The test's -1000..1000 becomes the backend's -1..1, so 500 reads as 0.5. The two slider
        // axes and the other three hats keep what the caller passed in.
        for (int i = 0; i < 6; ++i)
            reading.axes[i] = p.state.axes[i] / 1000.0;
        reading.pov[0] = p.state.pov;
        std::memcpy(reading.buttons, p.state.buttons, sizeof(reading.buttons));
        return true;
    }
    return false;
}

ScopedFakeInput::ScopedFakeInput() : m_fake(std::make_shared<FakeInput>()) { dinput::setInputBackend(m_fake); }

// Brings back the system backend, not one that was installed before this scope; devices already
// made keep reading the fake.
ScopedFakeInput::~ScopedFakeInput() { dinput::setInputBackend(nullptr); }

} // namespace host::test
