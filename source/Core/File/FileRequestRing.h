#pragma once

#include "Core/File/FileRequest.h"
#include "Core/Types.h"

#include <atomic>
#include <memory>

// A fixed ring of request slots with a plain head/tail pair: the ring holds the
// requests from `read` up to (not including) `write`; both only ever grow and
// wrap with the unsigned range, which 4096 divides, so a slot is value & 0xFFF.
// The counters are changed under the file manager's ring-index lock; they are
// atomic because the event decision and the passes peek at them.
struct FileRequestRing {
    static constexpr u32 kSlots = 4096;

    std::unique_ptr<FileRequest[]> slots{new FileRequest[kSlots]};
    std::atomic<u32> write{0};
    std::atomic<u32> read{0};
    // Follow-up requests announced by a cache probe and not queued yet; the
    // ring is not executed while this is non-zero.
    std::atomic<i32> hold{0};

    u32 count() const { return write.load() - read.load(); }
    bool empty() const { return count() == 0; }
    bool full() const { return count() >= kSlots; }
    FileRequest& at(u32 counter) { return slots[counter & (kSlots - 1)]; }
};
