#pragma once
// Per-frame vertex and index scratch memory in three rotating slots. Memory
// handed out in a frame stays untouched until its slot comes round again,
// three advances later. An allocation that does not fit fails, and so does
// every later one of its kind until the next advance.

#include "Core/Types.h"

class CGraFrameArena {
public:
    CGraFrameArena(u32 vertexMegabytes, u32 indexMegabytes);
    ~CGraFrameArena();
    CGraFrameArena(const CGraFrameArena&) = delete;
    CGraFrameArena& operator=(const CGraFrameArena&) = delete;

    void advance(bool step);
    void* allocVertex(u32 size, u32 alignment);
    void* allocIndex(u32 size, u32 alignment);

    u8* vertexSlotBase[3] = {};
    u8* indexSlotBase[3] = {};
    i32 currentSlot = 0;
    u32 vertexUsed = 0;
    u32 indexUsed = 0;
    u32 vertexSlotSize = 0;
    u32 indexSlotSize = 0;
    // Changes with every advance and differs between arenas, so that a user
    // holding memory of an earlier frame (or arena) can tell it went stale.
    u64 serial = 0;

private:
    static void* bump(u8* base, u32* used, u32 slotSize, u32 size, u32 alignment);
    void* m_vertexBlock = nullptr;
    void* m_indexBlock = nullptr;
};

extern CGraFrameArena* g_graFrameArena;
