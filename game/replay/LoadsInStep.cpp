#include "replay/LoadsInStep.h"

#include "Core/File/FileMgr.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/Sound/SoundPreload.h"

#include <chrono>
#include <thread>

namespace loadsinstep {
namespace {

bool checkerBusy(FileMgr& mgr) { return mgr.checkerRingsHoldRequests() || mgr.checkerStepActive.load() != 0; }

bool busy()
{
    if (g_fileMgr && checkerBusy(*g_fileMgr))
        return true;
    if (g_resourceMgr && g_resourceMgr->decodesPending())
        return true;
    return g_bgmPreloadState.load() == 1;
}

} // namespace

bool waitUntilSettled()
{
    // Real time, not the process clock: the process clock stands still
    // between the replay's frames.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (busy()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        if (g_fileMgr) {
            const u64 seen = g_fileMgr->progress().current();
            if (busy())
                g_fileMgr->progress().waitPast(seen, 2);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return true;
}

void holdChecker()
{
    if (g_fileMgr)
        g_fileMgr->checkerHeld.store(1);
}

void releaseChecker()
{
    if (!g_fileMgr)
        return;
    g_fileMgr->checkerHeld.store(0);
    // The checker may be waiting for something to move.
    g_fileMgr->progress().notify();
}

} // namespace loadsinstep
