#pragma once

#include "Core/Types.h"

#include <cstdint>

// One block of a CLinkBlockHeap, free or allocated, taken from the link-node pool.
struct LinkNode {
    static constexpr u32 kFree = 0xEE;
    static constexpr u32 kAllocated = 0xCC;

    std::uintptr_t address;
    std::uintptr_t size;
    u32 tag;
    LinkNode* next;
};

// The link-node pool (thread-safe; the pool's lock nests inside a heap's).
LinkNode* linkNodePoolAlloc();
void linkNodePoolFree(LinkNode* node);
