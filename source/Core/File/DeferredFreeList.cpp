/*
 * Keeps two lists of buffers under one lock: add() fills the current one and flip() empties the
 * other, so a buffer is freed by the second flip after its add.
 */
#include "Core/File/DeferredFreeList.h"

#include "Core/Memory/juniper/jnMemory.h"

DeferredFreeList* g_deferredFree = nullptr;

DeferredFreeList::~DeferredFreeList()
{
    for (auto& list : m_lists) {
        for (void* p : list)
            jn::memory::free(p);
        list.clear();
    }
}

void DeferredFreeList::add(void* buffer)
{
    if (!buffer)
        return;
    CMutexLock lock(m_lock);
    m_lists[m_current].push_back(buffer);
}

void DeferredFreeList::flip()
{
    std::vector<void*> victims;
    {
        CMutexLock lock(m_lock);
        u32 other = m_current ^ 1u;
        // Swapping the victims out lets the frees run after the lock is dropped, without holding
        // up add().
        victims.swap(m_lists[other]);
        m_current = other;
    }
    for (void* p : victims)
        jn::memory::free(p);
}

size_t DeferredFreeList::queued()
{
    CMutexLock lock(m_lock);
    return m_lists[0].size() + m_lists[1].size();
}

void deferFree(void* buffer)
{
    if (g_deferredFree)
        g_deferredFree->add(buffer);
    else
        jn::memory::free(buffer);
}
