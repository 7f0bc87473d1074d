/*
 * Opens one game controller and shares it between state reads and repeated connection checks.
 * openPad makes an attempt that shows warnings, checkRound tries again silently while no device is
 * ready, and readState fills a record and gives the device up when polling fails. The device
 * pointer is a global that these methods use under the manager's lock; the methods ending in
 * Locked expect the caller to hold it.
 */
#include "Core/Input/CPadMgr.h"

#include "Core/Input/DeviceCheckThread.h"
#include "Core/Input/InputDeviceCommon.h"
#include "Core/Thread/CThread.h"

#include <cstring>

CPadMgr* g_padMgr = nullptr;
dinput::IDirectInputDevice8A* g_padDevice = nullptr;
std::atomic<bool> g_padCheckStop{false};

namespace {

// A device that keeps answering "input lost" is given up after this many
// acquires; the device-check thread tries again a second later.
constexpr int kMaxAcquireAttempts = 8;

struct OpenSearch {
    dinput::IDirectInput8A* directInput;
};

// EnumDevices calls this for each attached controller until one can be created. Clearing the
// pointer after a failure matters, because openLocked takes a null pointer to mean that none was
// found.
dinput::BOOL createFirstController(const dinput::DIDEVICEINSTANCEA* instance, void* ref)
{
    auto* search = static_cast<OpenSearch*>(ref);
    if (dinput::SUCCEEDED(search->directInput->CreateDevice(instance->guidInstance, &g_padDevice, nullptr)))
        return dinput::DIENUM_STOP;
    g_padDevice = nullptr;
    return dinput::DIENUM_CONTINUE;
}

// Carries the device into the axis callback and the outcome back out, since stopping the
// enumeration does not by itself tell the caller that a step failed.
struct RangeSetting {
    dinput::IDirectInputDevice8A* device;
    bool failed;
};

dinput::BOOL setAxisRange(const dinput::DIDEVICEOBJECTINSTANCEA* object, void* ref)
{
    using namespace dinput;
    auto* setting = static_cast<RangeSetting*>(ref);
    DIPROPRANGE range{};
    range.diph.dwSize = sizeof(DIPROPRANGE);
    range.diph.dwHeaderSize = sizeof(DIPROPHEADER);
    // DIPH_BYID applies the range to this one axis, named by dwType. Every axis then reports -1000
    // to 1000, whatever the hardware's own scale.
    range.diph.dwHow = DIPH_BYID;
    range.diph.dwObj = object->dwType;
    range.lMin = -1000;
    range.lMax = 1000;
    if (dinput::FAILED(setting->device->SetProperty(DIPROP_RANGE, &range.diph))) {
        setting->failed = true;
        return DIENUM_STOP;
    }
    return DIENUM_CONTINUE;
}

} // namespace

CPadMgr::CPadMgr()
{
    // The array is global but the manager owns it: the destructor deletes it, so no pointer to a
    // record may outlive the manager.
    g_padRecords = new PadRecord[1]{};
    g_padRecords[0].index = 0;
    g_padRecordCount = 1;
    std::memset(&g_padState, 0, sizeof(g_padState));
}

CPadMgr::~CPadMgr()
{
    delete[] g_padRecords;
    g_padRecords = nullptr;
    g_padRecordCount = 0;
    std::memset(&g_padState, 0, sizeof(g_padState));
}

void CPadMgr::setRepeat(i32 delay, i32 interval)
{
    // Zero or a negative number leaves the current setting alone, so one value can be changed
    // without the other. Values are stored in a byte and must not exceed 255.
    if (delay > 0)
        repeatDelay = static_cast<u8>(delay);
    if (interval > 0)
        repeatInterval = static_cast<u8>(interval);
}

bool CPadMgr::reacquireLocked()
{
    // Only DIERR_INPUTLOST is tried again; any other result, another error included, ends the loop
    // with true.
    for (int attempt = 0; attempt < kMaxAcquireAttempts; ++attempt)
        if (g_padDevice->Acquire() != dinput::DIERR_INPUTLOST)
            return true;
    return false;
}

// When a step after creation fails, the device stays in g_padDevice half set up. The callers keep
// the result in m_lastAttemptOk to tell that state from a ready device.
bool CPadMgr::openLocked(dinput::IDirectInput8A* directInput, dinput::HWND window, bool report)
{
    using namespace dinput;
    OpenSearch search{directInput};
    directInput->EnumDevices(DI8DEVCLASS_GAMECTRL, &createFirstController, &search, DIEDFL_ATTACHEDONLY);
    if (!g_padDevice)
        return false;
    if (dinput::FAILED(g_padDevice->SetDataFormat(&c_dfDIJoystick))) {
        if (report)
            showInputWarning(window, "コントローラーのデータフォーマットを設定できません");
        return false;
    }
    // Background access keeps the pad readable while the window is not in front, unlike the
    // keyboard and mouse.
    HRESULT cooperation = g_padDevice->SetCooperativeLevel(window, DISCL_NONEXCLUSIVE | DISCL_BACKGROUND);
    if (report && dinput::FAILED(cooperation)) {
        showInputWarning(window, "コントローラーの協調モード設定できません");
        return false;
    }
    RangeSetting ranges{g_padDevice, false};
    g_padDevice->EnumObjects(&setAxisRange, &ranges, DIDFT_AXIS);
    if (ranges.failed) {
        if (report)
            showInputWarning(window, "コントローラーのプロパティを設定できません");
        return false;
    }
    if (dinput::FAILED(g_padDevice->Poll()) && !reacquireLocked())
        return false;
    DIDEVICEINSTANCEA info{};
    info.dwSize = sizeof(info);
    if (dinput::SUCCEEDED(g_padDevice->GetDeviceInfo(&info))) {
        // strstr is case-sensitive, hence the two spellings.
        const char* name = info.tszInstanceName;
        if (std::strstr(name, "XBOX") || std::strstr(name, "Xbox"))
            xboxPad = 1;
        else if (std::strstr(name, "Wireless Controller"))
            otherPad = 1;
    }
    connected = 1;
    return true;
}

i32 CPadMgr::openPad(dinput::IDirectInput8A* directInput, dinput::HWND window)
{
    connected = 0;
    xboxPad = 0;
    if (!directInput || !window)
        return 1;
    CMutexLock hold(lock);
    m_lastAttemptOk = openLocked(directInput, window, true);
    return m_lastAttemptOk ? 0 : 1;
}

bool CPadMgr::checkRound(dinput::IDirectInput8A* directInput, dinput::HWND window)
{
    CMutexLock hold(lock);
    // Both tests are needed: the pointer alone may be a device left by a failed attempt.
    if (g_padDevice && m_lastAttemptOk)
        return true;
    if (!directInput || !window)
        return false;
    // A device left from a failed round is set up afresh.
    releaseInputDevice(g_padDevice);
    m_lastAttemptOk = openLocked(directInput, window, false);
    return m_lastAttemptOk;
}

i32 CPadMgr::readState(PadRecord* record)
{
    CMutexLock hold(lock);
    if (!g_padDevice || !record)
        return 1;
    if (dinput::FAILED(g_padDevice->Poll())) {
        reacquireLocked();
        connected = 0;
        xboxPad = 0;
        // releasePad takes the lock again on the same thread, which relies on CMutex being
        // recursive.
        releasePad();
        return 1;
    }
    // Unlike a failed poll, a failed read here keeps the device and the connected flag for the
    // next call.
    if (dinput::FAILED(g_padDevice->GetDeviceState(sizeof(record->state), &record->state)))
        return 1;
    return 0;
}

void CPadMgr::releasePad()
{
    CMutexLock hold(lock);
    releaseInputDevice(g_padDevice);
}

void CPadMgr::startDeviceCheck()
{
    // The thread receives this manager's address, so it must have ended before the manager is
    // destroyed.
    checkThread = new CThread(&deviceCheckThreadMain, this, 1024, true, "DeviceCheckThread");
}
