/*
 * Hands out nodes from one preallocated block through a singly linked free list. A free node uses
 * next as its link, so a caller must unlink a node before giving it back and must not touch it
 * afterwards. After construction the list and its count change only under m_lock, while clearing
 * or walking a caller's own run happens outside it.
 */
#include "Pixie/PixieRegionPool.h"

#include "Core/Memory/juniper/jnMemory.h"

#include <new>

PixieRegionPool* g_pixieRegionPool = nullptr;

PixieRegionPool::PixieRegionPool()
{
    void* block = jn::memory::alloc(kNodeCount * sizeof(PixieRegionNode), alignof(PixieRegionNode));
    // The pool then stays empty: valid() is false and take returns null.
    if (!block)
        return;
    m_nodes = static_cast<PixieRegionNode*>(block);
    // Pushed in address order, so the last node is handed out first.
    for (u32 i = 0; i < kNodeCount; ++i) {
        PixieRegionNode* n = new (&m_nodes[i]) PixieRegionNode();
        n->next = m_free;
        m_free = n;
    }
    m_freeCount = kNodeCount;
}

PixieRegionPool::~PixieRegionPool() { jn::memory::free(m_nodes); }

PixieRegionNode* PixieRegionPool::take()
{
    CMutexLock guard(m_lock);
    PixieRegionNode* n = m_free;
    if (!n)
        return nullptr;
    m_free = n->next;
    --m_freeCount;
    *n = PixieRegionNode();
    return n;
}

void PixieRegionPool::give(PixieRegionNode* node)
{
    if (!node)
        return;
    CMutexLock guard(m_lock);
    node->prev = nullptr;
    node->next = m_free;
    m_free = node;
    ++m_freeCount;
}

PixieRegionNode* PixieRegionPool::takeRun(u32 count, u32* taken)
{
    PixieRegionNode* first = nullptr;
    u32 n = 0;
    {
        CMutexLock guard(m_lock);
        first = m_free;
        PixieRegionNode* last = nullptr;
        for (PixieRegionNode* p = m_free; p && n < count; p = p->next, ++n)
            last = p;
        // Null when count is 0 or the pool is empty. With 3 nodes free and 5 asked for, n is 3 and
        // m_free becomes null.
        if (last) {
            m_free = last->next;
            last->next = nullptr;
        }
        m_freeCount -= n;
    }
    if (taken)
        *taken = n;
    // The run is the caller's now: zeroing it needs no lock.
    for (PixieRegionNode* p = n ? first : nullptr; p;) {
        // Saved first, because the reset below wipes the link.
        PixieRegionNode* next = p->next;
        *p = PixieRegionNode();
        p->next = next;
        p = next;
    }
    // With count 0, first still points at the pool's own head, so n decides.
    return n ? first : nullptr;
}

void PixieRegionPool::giveRun(PixieRegionNode* first)
{
    if (!first)
        return;
    PixieRegionNode* last = first;
    u32 n = 1;
    for (first->prev = nullptr; last->next; last = last->next, ++n)
        last->next->prev = nullptr;
    CMutexLock guard(m_lock);
    last->next = m_free;
    m_free = first;
    m_freeCount += n;
}

void PixieRegionPool::giveList(PixieRegionNode* head)
{
    if (!head)
        return;
    // The head itself stays with its owner and does not enter the pool.
    giveRun(head->next);
    head->next = nullptr;
    head->regionMask = 0;
}

u32 PixieRegionPool::freeCount()
{
    CMutexLock guard(m_lock);
    return m_freeCount;
}
