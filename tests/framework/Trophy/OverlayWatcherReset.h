#pragma once
// Takes down the overlay watcher and its achievements object, which the game
// keeps to the end of the process, so that the next test starts without one.

#include "framework/Trophy/CAchievements.h"
#include "framework/Trophy/CTrophyMgr.h"

namespace vwtest {

inline void deleteOverlayWatcher()
{
    if (!g_trophyMgr)
        return;
    delete g_trophyMgr->achievements;
    delete g_trophyMgr;
    g_trophyMgr = nullptr;
}

} // namespace vwtest
