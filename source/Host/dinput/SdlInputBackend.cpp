/*
 * Turns SDL events and joystick polls into the state that devices read. An event watch updates
 * atomic key, button and motion fields, which keyboard and mouse reads pick up from any thread.
 * Joysticks are touched only on the window thread: a poll or read posts a refresh there and
 * answers at once from the last published snapshot, guarded by m_padMutex. No refresh can be
 * posted until a device has passed a window through noteWindow, so until then no controllers are
 * found.
 */
#include "Host/dinput/SdlInputBackend.h"

#include "Host/dinput/ScancodeMap.h"
#include "Host/win32/InputWindowThread.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace dinput {
namespace {

// How long the first enumeration waits for the window thread's first look
// at the joysticks, so that a pad plugged in before the start is found by
// the start-up's own attempt.
constexpr auto kFirstLookWait = std::chrono::milliseconds(250);

// Directions are hundredths of a degree clockwise from up, so right is 9000. Any other hat value,
// centred included, reads as centred.
DWORD povFromHat(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return kPovCentred;
    }
}

// SDL numbers the middle button before the right one, while the device state has right at 1 and
// middle at 2. A button without a slot gives -1 and is ignored.
int mouseButtonIndex(Uint8 sdlButton)
{
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    case SDL_BUTTON_X1:
        return 3;
    case SDL_BUTTON_X2:
        return 4;
    default:
        return -1;
    }
}

// Copied into each snapshot, joystick pointer included. Only m_open on the window thread opens and
// closes the pointer; snapshot readers use just info and reading.
struct OpenJoystick {
    SDL_JoystickID id;
    SDL_Joystick* joystick;
    ControllerInfo info;
    ControllerReading reading;
};

class SdlInputBackend final : public InputBackend, public std::enable_shared_from_this<SdlInputBackend> {
public:
    SdlInputBackend()
    {
        // Our own hold on the event queue: the watch stays installed even
        // when other subsystems come and go.
        m_events = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
        SDL_AddEventWatch(&SdlInputBackend::watch, this);
    }

    void noteWindow(HWND window) override { m_window.store(window); }
    bool windowFocused() override { return m_focused.load(); }

    std::unique_ptr<KeyboardSource> keyboard() override;
    std::unique_ptr<MouseSource> mouse() override;
    std::vector<ControllerInfo> controllers() override;
    std::unique_ptr<ControllerSource> openController(const GUID& instance) override;

    bool readKeys(BYTE (&keys)[256])
    {
        // Without focus the read fails whatever the device's cooperative level, and the device
        // then drops its acquisition.
        if (!m_focused.load())
            return false;
        for (int i = 0; i < 256; ++i)
            keys[i] = m_keys[i].load(std::memory_order_relaxed);
        return true;
    }

    bool readMouse(DIMOUSESTATE2& state)
    {
        if (!m_focused.load())
            return false;
        // Exchange takes and clears each total in one step, so motion that arrives during the read
        // is kept for the next one. The totals belong to the backend, so all mouse devices draw on
        // the same motion.
        state.lX = m_dx.exchange(0);
        state.lY = m_dy.exchange(0);
        state.lZ = m_wheel.exchange(0);
        for (int i = 0; i < 8; ++i)
            state.rgbButtons[i] = m_buttons[i].load(std::memory_order_relaxed);
        return true;
    }

    bool controllerAttached(const GUID& instance)
    {
        // The refresh usually finishes later, so the answer comes from the previous look; repeated
        // polling keeps it fresh.
        requestRefresh();
        std::lock_guard<std::mutex> lock(m_padMutex);
        return std::any_of(m_snapshot.begin(), m_snapshot.end(),
            [&](const OpenJoystick& j) { return j.info.instance == instance; });
    }

    bool readController(const GUID& instance, ControllerReading& reading)
    {
        requestRefresh();
        std::lock_guard<std::mutex> lock(m_padMutex);
        for (const OpenJoystick& j : m_snapshot)
            if (j.info.instance == instance) {
                reading = j.reading;
                return true;
            }
        return false;
    }

private:
    static int SDLCALL watch(void* self, SDL_Event* event)
    {
        static_cast<SdlInputBackend*>(self)->onEvent(*event);
        // SDL ignores the result of an event watch; the event still reaches the queue.
        return 0;
    }

    void onEvent(const SDL_Event& e)
    {
        switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            int position = e.key.keysym.scancode;
            // The position indexes m_pressedAs, so it must be in range before use.
            if (position < 0 || position >= SDL_NUM_SCANCODES)
                return;
            // The release clears the code its press set, whatever the
            // layout says by then.
            BYTE code = e.type == SDL_KEYDOWN ? scanCodeForKey(position, e.key.keysym.sym)
                                              : m_pressedAs[position].load();
            // If a press stored one code and the layout then changes, the release still finds that
            // code here, so the key does not stay held.
            if (e.type == SDL_KEYDOWN)
                m_pressedAs[position].store(code);
            // Code 0 means a key the engine does not know, so it sets nothing.
            if (code != 0)
                m_keys[code].store(e.type == SDL_KEYDOWN ? 0x80 : 0);
            break;
        }
        case SDL_MOUSEMOTION:
            // Skips mouse events that SDL makes up from touches.
            if (e.motion.which != SDL_TOUCH_MOUSEID) {
                m_dx.fetch_add(e.motion.xrel);
                m_dy.fetch_add(e.motion.yrel);
            }
            break;
        case SDL_MOUSEWHEEL: {
            // One notch is 120 units, as wheel deltas are counted.
            int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            m_wheel.fetch_add(notches * 120);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int index = mouseButtonIndex(e.button.button);
            if (index >= 0 && e.button.which != SDL_TOUCH_MOUSEID)
                m_buttons[index].store(e.type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0);
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                m_focused.store(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                m_focused.store(false);
            break;
        default:
            break;
        }
    }

    // Asks the window thread for a fresh look at the joysticks, unless one
    // is already on its way.
    void requestRefresh()
    {
        HWND window = m_window.load();
        // The window is tested first, so a call made before there is one does not leave the
        // pending flag set. The exchange lets only one of several callers post.
        if (!window || m_refreshPending.exchange(true))
            return;
        // A weak reference, so queued work does not keep the backend alive or touch it once it is
        // gone.
        std::weak_ptr<SdlInputBackend> self = weak_from_this();
        bool posted = host::postInputWork(window, [self] {
            if (auto backend = self.lock())
                backend->refreshOnWindowThread();
        });
        // Nothing will run to clear the flag, so it is cleared here; otherwise no refresh could be
        // posted again.
        if (!posted)
            m_refreshPending.store(false);
    }

    // Runs on the thread that pumps the window system's events.
    void refreshOnWindowThread()
    {
        if (!m_joystickTried) {
            // Set before the attempt, so a failed joystick start is not retried on every refresh.
            m_joystickTried = true;
            // Must be set before the joystick subsystem starts; it lets pads report while the
            // window lacks focus.
            SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
            m_joystickReady = SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
        }
        std::vector<OpenJoystick> snapshot;
        if (m_joystickReady) {
            SDL_JoystickUpdate();
            for (int i = 0; i < SDL_NumJoysticks(); ++i) {
                SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(i);
                bool known = std::any_of(m_open.begin(), m_open.end(), [&](const OpenJoystick& j) { return j.id == id; });
                // A negative id means the device index is no longer valid.
                if (known || id < 0)
                    continue;
                SDL_Joystick* joystick = SDL_JoystickOpen(i);
                if (!joystick)
                    continue;
                OpenJoystick j{id, joystick, {}, {}};
                // Adding 1 keeps the first field nonzero for id 0. SDL gives a reconnected pad a
                // new id, so it gets a new GUID and the old device stays lost.
                j.info.instance = GUID{static_cast<std::uint32_t>(id) + 1, 0x5344, 0x4A53, {'p', 'a', 'd', 0, 0, 0, 0, 0}};
                const char* name = SDL_JoystickName(joystick);
                j.info.name = name ? name : "Controller";
                // SDL answers a negative count on failure; the axis loop then does nothing and
                // InputDevice raises the count to 0.
                j.info.axisCount = std::min(SDL_JoystickNumAxes(joystick), 8);
                m_open.push_back(j);
            }
            for (auto it = m_open.begin(); it != m_open.end();) {
                // Detached pads are closed here and left out of the snapshot, which is how readers
                // learn that they are gone.
                if (!SDL_JoystickGetAttached(it->joystick)) {
                    SDL_JoystickClose(it->joystick);
                    it = m_open.erase(it);
                    continue;
                }
                readJoystick(*it);
                snapshot.push_back(*it);
                ++it;
            }
        }
        {
            // Held only for the swap, so readers do not wait while SDL is polled.
            std::lock_guard<std::mutex> lock(m_padMutex);
            m_snapshot = std::move(snapshot);
            m_looked = true;
        }
        // Cleared after publishing, so a new refresh is not queued while this one is still at
        // work.
        m_refreshPending.store(false);
        m_lookedCv.notify_all();
    }

    static void readJoystick(OpenJoystick& j)
    {
        ControllerReading r;
        // SDL axes run from -32768 to 32767. Dividing by 32767 makes full right exactly 1, and the
        // clamp brings -32768, about -1.00003, back to -1.
        for (int a = 0; a < j.info.axisCount; ++a)
            r.axes[a] = std::max(-1.0, SDL_JoystickGetAxis(j.joystick, a) / 32767.0);
        int hats = std::min(SDL_JoystickNumHats(j.joystick), 4);
        for (int h = 0; h < hats; ++h)
            r.pov[h] = povFromHat(SDL_JoystickGetHat(j.joystick, h));
        int buttons = std::min(SDL_JoystickNumButtons(j.joystick), 32);
        for (int b = 0; b < buttons; ++b)
            r.buttons[b] = SDL_JoystickGetButton(j.joystick, b) ? 0x80 : 0;
        j.reading = r;
    }

    bool m_events = false;
    std::atomic<HWND> m_window{nullptr};
    // Starts true, so reads work before the first focus event arrives.
    std::atomic<bool> m_focused{true};
    std::atomic<BYTE> m_keys[256] = {};
    // The scan code each key position last set, indexed by SDL scancode.
    std::atomic<BYTE> m_pressedAs[SDL_NUM_SCANCODES] = {};
    std::atomic<LONG> m_dx{0};
    std::atomic<LONG> m_dy{0};
    std::atomic<LONG> m_wheel{0};
    std::atomic<BYTE> m_buttons[8] = {};

    // Window thread only.
    bool m_joystickTried = false;
    bool m_joystickReady = false;
    std::vector<OpenJoystick> m_open;

    std::atomic<bool> m_refreshPending{false};
    std::mutex m_padMutex;
    std::condition_variable m_lookedCv;
    // Guarded by m_padMutex; once true it stays true, and enumeration no longer waits.
    bool m_looked = false;
    std::vector<OpenJoystick> m_snapshot;

    friend class SdlController;
};

class SdlKeyboard final : public KeyboardSource {
public:
    explicit SdlKeyboard(std::shared_ptr<SdlInputBackend> b) : m_backend(std::move(b)) {}
    bool read(BYTE (&keys)[256]) override { return m_backend->readKeys(keys); }

private:
    std::shared_ptr<SdlInputBackend> m_backend;
};

class SdlMouse final : public MouseSource {
public:
    explicit SdlMouse(std::shared_ptr<SdlInputBackend> b) : m_backend(std::move(b)) {}
    bool read(DIMOUSESTATE2& state) override { return m_backend->readMouse(state); }

private:
    std::shared_ptr<SdlInputBackend> m_backend;
};

class SdlController final : public ControllerSource {
public:
    SdlController(std::shared_ptr<SdlInputBackend> b, GUID instance) : m_backend(std::move(b)), m_instance(instance) {}
    bool attached() override { return m_backend->controllerAttached(m_instance); }
    bool read(ControllerReading& reading) override { return m_backend->readController(m_instance, reading); }

private:
    std::shared_ptr<SdlInputBackend> m_backend;
    GUID m_instance;
};

std::unique_ptr<KeyboardSource> SdlInputBackend::keyboard()
{
    return std::make_unique<SdlKeyboard>(shared_from_this());
}

std::unique_ptr<MouseSource> SdlInputBackend::mouse() { return std::make_unique<SdlMouse>(shared_from_this()); }

std::vector<ControllerInfo> SdlInputBackend::controllers()
{
    requestRefresh();
    std::unique_lock<std::mutex> lock(m_padMutex);
    // With no window no look can come, so the wait is skipped. The wait releases the mutex, which
    // the refresh needs to publish; on a timeout the list is built from the snapshot as it stands.
    if (!m_looked && m_window.load())
        m_lookedCv.wait_for(lock, kFirstLookWait, [&] { return m_looked; });
    std::vector<ControllerInfo> list;
    for (const OpenJoystick& j : m_snapshot)
        list.push_back(j.info);
    return list;
}

std::unique_ptr<ControllerSource> SdlInputBackend::openController(const GUID& instance)
{
    if (!controllerAttached(instance))
        return nullptr;
    return std::make_unique<SdlController>(shared_from_this(), instance);
}

} // namespace

// The first call builds the backend and installs its event watch, and later calls share it. The
// watch holds a raw pointer to the backend, so the backend must not be destroyed while events can
// arrive.
std::shared_ptr<InputBackend> systemInputBackend()
{
    // Kept for the whole process: the event watch and queued window-thread
    // work may outlive every device.
    static auto* backend = new std::shared_ptr<SdlInputBackend>(std::make_shared<SdlInputBackend>());
    return *backend;
}

} // namespace dinput
