/*
 * Loops until g_padCheckStop is set: sleep, let the pad manager look for a controller, count the
 * round.
 */
#include "Core/Input/DeviceCheckThread.h"

#include "Core/Input/CPadMgr.h"
#include "Core/Input/InputSystem.h"
#include "Host/host/Clock.h"

std::atomic<unsigned> g_deviceCheckRounds{0};

namespace {
constexpr std::int64_t kMs = 1'000'000;
}

unsigned deviceCheckThreadMain(void* padMgr)
{
    auto* mgr = static_cast<CPadMgr*>(padMgr);
    while (!g_padCheckStop.load()) {
        host::sleepUntilNs(host::nowNs() + 1000 * kMs, g_padCheckStop);
        // The stop also ends the sleep early, so look again before starting a round during
        // shut-down.
        if (g_padCheckStop.load())
            break;
        const bool open = mgr->checkRound(g_directInput, g_inputWindow);
        g_deviceCheckRounds.fetch_add(1);
        if (open)
            host::sleepUntilNs(host::nowNs() + kMs, g_padCheckStop);
    }
    return 0;
}
