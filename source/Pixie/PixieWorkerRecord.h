#pragma once
// What one "PixieThread" worker shares with the main thread: the phase to
// run, its start and done events and its position among the workers.

#include "Core/Thread/CEventFlag.h"
#include "Core/Types.h"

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
    u32 index = 0;
};

// The worker entry; its argument is the worker's record.
unsigned pixieWorker(void* record);
