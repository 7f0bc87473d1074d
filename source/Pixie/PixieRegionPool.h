#pragma once
// The fixed pool of region nodes that instances use for their hit regions.
// The workers take and give nodes during the list-building phase, so every
// take and give holds the pool's lock. An instance keeps its nodes from one
// list building to the next and comes here only for a shortfall or to give a
// surplus back, a run of nodes at a time under one hold.

#include "Core/Thread/CMutex.h"
#include "Core/Types.h"
#include "Pixie/PixieRegionNode.h"

class PixieRegionPool {
public:
    static constexpr u32 kNodeCount = 2048;

    PixieRegionPool();
    ~PixieRegionPool();
    PixieRegionPool(const PixieRegionPool&) = delete;
    PixieRegionPool& operator=(const PixieRegionPool&) = delete;

    bool valid() const { return m_nodes != nullptr; }
    // A zeroed node, or null when the pool is empty.
    PixieRegionNode* take();
    void give(PixieRegionNode* node);
    // Up to `count` zeroed nodes linked through next, fewer when the pool runs
    // short; `*taken` says how many.
    PixieRegionNode* takeRun(u32 count, u32* taken);
    // Gives back every node of a run linked through next.
    void giveRun(PixieRegionNode* first);
    // Gives back every node of the list after `head` and clears the head's mask.
    void giveList(PixieRegionNode* head);
    u32 freeCount();

private:
    PixieRegionNode* m_nodes = nullptr;
    PixieRegionNode* m_free = nullptr;
    u32 m_freeCount = 0;
    CMutex m_lock{"LW_NO_NAME"};
};

// Made by pixieInit after the manager.
extern PixieRegionPool* g_pixieRegionPool;
