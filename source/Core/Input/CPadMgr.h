#pragma once
// The one game controller: opened at start-up and, by "DeviceCheckThread",
// whenever none is open (once a second), read once per frame. Every use of
// the controller device happens under `lock`.

#include "Core/Input/PadState.h"
#include "Core/Thread/CMutex.h"
#include "Core/Types.h"
#include "Host/dinput/DirectInput.h"

#include <atomic>

class CThread;

class CPadMgr {
public:
    CPadMgr();
    ~CPadMgr();
    CPadMgr(const CPadMgr&) = delete;
    CPadMgr& operator=(const CPadMgr&) = delete;

    // Stores each value only when it is above 0.
    void setRepeat(i32 delay, i32 interval);
    // 0 when a controller was opened; 1 otherwise (silently when none is attached).
    i32 openPad(dinput::IDirectInput8A* directInput, dinput::HWND window);
    // 0 with the record's raw state read; 1 without a device or when the read
    // failed (a lost controller is released).
    i32 readState(PadRecord* record);
    void releasePad();
    void startDeviceCheck();

    // One round of the device-check thread (after its sleep): reopens a
    // controller when none is open. True when a controller is open after it.
    bool checkRound(dinput::IDirectInput8A* directInput, dinput::HWND window);

    u8 repeatDelay = 22;
    u8 repeatInterval = 6;
    u32 reserved = 0;
    std::atomic<u8> connected{0};
    std::atomic<u8> xboxPad{0};
    std::atomic<u8> otherPad{0};
    CThread* checkThread = nullptr;
    CMutex lock;

private:
    // Under `lock`: enumerates, creates and sets up the controller. `report`
    // shows the warning boxes and examines the cooperative level.
    bool openLocked(dinput::IDirectInput8A* directInput, dinput::HWND window, bool report);
    // Acquire again while the device answers "input lost", a bounded number
    // of times. True once acquired.
    bool reacquireLocked();

    bool m_lastAttemptOk = false;
};

extern CPadMgr* g_padMgr;
// The open controller, null when none; used under the pad manager's lock.
extern dinput::IDirectInputDevice8A* g_padDevice;
// Set at shut-down to end the device-check thread.
extern std::atomic<bool> g_padCheckStop;
