#pragma once

#include "Core/Thread/CMutex.h"
#include "Core/Types.h"

#include <vector>

// Buffers that the checker thread is done with but that the main thread may
// still be reading are freed here one full frame later: add() puts a buffer
// on the current list, flip() frees the other list and makes it current.
class DeferredFreeList {
public:
    DeferredFreeList() = default;
    ~DeferredFreeList();
    DeferredFreeList(const DeferredFreeList&) = delete;
    DeferredFreeList& operator=(const DeferredFreeList&) = delete;

    // A jn::memory::alloc block; null is ignored.
    void add(void* buffer);
    void flip();
    size_t queued();

private:
    std::vector<void*> m_lists[2];
    u32 m_current = 0;
    CMutex m_lock{"DeferredFreeList"};
};

extern DeferredFreeList* g_deferredFree;

// Hands a buffer to g_deferredFree, or frees it at once when there is none.
void deferFree(void* buffer);
