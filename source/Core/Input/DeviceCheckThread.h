#pragma once
// "DeviceCheckThread": once a second, opens a controller when none is open,
// so a pad plugged in (or lost and back) during play is picked up. Ends
// when g_padCheckStop is set; the one-second sleep is cut short then.

#include <atomic>

// The thread's entry; its argument is the pad manager.
unsigned deviceCheckThreadMain(void* padMgr);

// Rounds the thread has finished (a round: the one-second wait and the look
// for a controller), for diagnostics and tests.
extern std::atomic<unsigned> g_deviceCheckRounds;
