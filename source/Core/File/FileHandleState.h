#pragma once

#include "Core/Types.h"

enum FileHandleState : u32 {
    // In the pool, or not yet opened.
    FileHandleState_Free = 0,
    // An open request is queued.
    FileHandleState_OpenPending = 1,
    // Opened (the descriptor may be -1 when the open failed).
    FileHandleState_Open = 2,
    // A close request is queued.
    FileHandleState_Closing = 3,
    // The content is a block in memory; no descriptor and no requests.
    FileHandleState_Resident = 10,
};
