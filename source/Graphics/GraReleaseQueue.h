#pragma once
// CPU memory blocks the device may still read, freed three frames after they
// are pushed. A slot that outgrows its 4096 entries grows rather than
// dropping or overwriting a block.

#include "Core/Types.h"

#include <vector>

class GraReleaseQueue {
public:
    static constexpr u32 kSlots = 3;
    static constexpr u32 kSlotEntries = 4096;
    static constexpr u8 kKindBlock = 2;

    GraReleaseQueue();
    // Null is ignored.
    void push(void* block);
    // Moves to the next slot and frees what it held.
    void advance();
    // Frees everything held (for a queue that goes away).
    void clear();

    u16 current = 0;
    u32 count(u32 slot) const { return u32(blocks[slot].size()); }

private:
    std::vector<void*> blocks[kSlots];
    std::vector<u8> kinds[kSlots];
};

extern GraReleaseQueue* g_graReleaseQueue;
