#include "Pixie/PixieRegionPool.h"

#include "Core/Memory/juniper/jnMemory.h"

#include <new>

PixieRegionPool* g_pixieRegionPool = nullptr;

PixieRegionPool::PixieRegionPool()
{
    void* block = jn::memory::alloc(kNodeCount * sizeof(PixieRegionNode), alignof(PixieRegionNode));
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

void PixieRegionPool::giveList(PixieRegionNode* head)
{
    if (!head)
        return;
    CMutexLock guard(m_lock);
    PixieRegionNode* n = head->next;
    while (n) {
        PixieRegionNode* next = n->next;
        n->prev = nullptr;
        n->next = m_free;
        m_free = n;
        ++m_freeCount;
        n = next;
    }
    head->next = nullptr;
    head->regionMask = 0;
}

u32 PixieRegionPool::freeCount()
{
    CMutexLock guard(m_lock);
    return m_freeCount;
}
