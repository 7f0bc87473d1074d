#pragma once
// What one "PixieThread" worker shares with the main thread: the phase to
// run, its start and done events, the last phase it finished and its
// position among the workers.

#include "Core/Thread/CEventFlag.h"
#include "Core/Types.h"

#include <atomic>

class PixieMgr;

enum PixiePhase : u32 {
    PixiePhase_Update = 0,
    PixiePhase_BuildList = 1,
};

struct PixieWorkerRecord {
    u32 mode = PixiePhase_Update;
    PixieMgr* manager = nullptr;
    CEventFlag start{"EVTFLG_NO_NAME"};
    CEventFlag done{"EVTFLG_NO_NAME"};
    // The number of the last phase this worker joined and finished, stored
    // before its done event is set.
    std::atomic<u64> finished{0};
    u32 index = 0;
};

// The worker entry; its argument is the worker's record.
unsigned pixieWorker(void* record);
