/*
 * Delays freeing with a ring of three slots: push() fills the current slot, and advance() steps on
 * and empties the one it reaches.
 */
#include "Graphics/GraReleaseQueue.h"

#include "Core/Memory/juniper/jnMemory.h"

GraReleaseQueue* g_graReleaseQueue = nullptr;

GraReleaseQueue::GraReleaseQueue()
{
    for (u32 i = 0; i < kSlots; ++i) {
        blocks[i].reserve(kSlotEntries);
        kinds[i].reserve(kSlotEntries);
    }
}

void GraReleaseQueue::push(void* block)
{
    if (!block)
        return;
    blocks[current].push_back(block);
    kinds[current].push_back(kKindBlock);
}

void GraReleaseQueue::advance()
{
    // A block pushed into slot 0 outlives the moves to 1 and 2 and is freed on the return to 0.
    current = u16((current + 1) % kSlots);
    for (std::size_t i = 0; i < blocks[current].size(); ++i)
        if (kinds[current][i] <= kKindBlock)
            jn::memory::free(blocks[current][i]);
    blocks[current].clear();
    kinds[current].clear();
}

void GraReleaseQueue::clear()
{
    // One step per slot empties all three and brings current back to where it was.
    for (u32 i = 0; i < kSlots; ++i)
        advance();
}
