#pragma once
// The registration of the sound pack's effects under their sound ids, run
// by the boot scene's sound preload thread while the boot scene polls.

#include "Core/Types.h"

#include <atomic>

// 0 before the preload, 1 while it runs, 2 when it has finished or is asked to stop.
extern std::atomic<i32> g_bgmPreloadState;
// The sound id being looked at: counted up to 1000 and never reset.
extern std::atomic<i32> g_bgmPreloadId;

class CGameSoundMgr;

// The thread's loop: registers every preloadable id below 1000 that has a
// table record, then sets the state to 2.
void runSoundPreload(CGameSoundMgr* mgr);
