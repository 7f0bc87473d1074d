#pragma once

#include "Core/File/CFileHandle.h"
#include "Core/File/FileCallback.h"
#include "Core/File/RefPtr.h"
#include "Core/Types.h"

enum FileRequestOp : u32 {
    FileRequestOp_Empty = 0,
    FileRequestOp_Open = 1,
    FileRequestOp_Seek = 2,
    FileRequestOp_CacheProbe = 3,
    FileRequestOp_Read = 4,
    FileRequestOp_Write = 5,
    FileRequestOp_Close = 6,
    FileRequestOp_DeferredCallback = 7,
    FileRequestOp_Callback = 8,
    FileRequestOp_Cancelled = 10,
};

// One slot of a request ring; a default (zero) slot is empty.
struct FileRequest {
    // The slot holds one reference to the handle it works on.
    RefPtr<CFileHandle> handle;
    u32 op = FileRequestOp_Empty;
    u32 location = 0;
    u32 mode = 0;
    // Seek target; for a cache probe, the range offset.
    u64 position = 0;
    u32 size = 0;
    // The ring mask installed when the request completes (7, or a barrier's own ring).
    u32 maskAfter = 0;
    u8* buffer = nullptr;
    FileCallback callback = nullptr;
    // For a cache probe: how many follow-up requests of its handle a hit cancels.
    void* arg = nullptr;
    // 0: a checker ring hands the callback to ring 1 (the polling thread);
    // non-zero: it runs on the executing thread; 2: it survives cancellation.
    u32 callbackFlag = 0;
};

// The three rings' bits in FileMgr::ringMask and FileMgr::inProgress.
namespace file_ring {
constexpr u32 kAllRings = 7;
// ringMask bits: ring 2 -> bit 0, ring 1 -> bit 1, ring 0 -> bit 2.
constexpr u32 maskBit(u32 ring) { return ring == 1 ? 2u : ring == 2 ? 1u : 4u; }
// inProgress bits: ring 0 -> bit 0, ring 2 -> bit 1, ring 1 -> bit 2.
constexpr u32 progressBit(u32 ring) { return ring == 0 ? 1u : ring == 2 ? 2u : 4u; }
} // namespace file_ring
