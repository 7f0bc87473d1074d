#pragma once
// A best-fit sub-allocator over one fixed region of memory that its user owns.
// Blocks are carved from the top of the best-fitting free block; the word
// directly below every block handed out points at the block's node, and freed
// blocks merge with their free neighbours.

#include "Core/Memory/LinkNode.h"
#include "Core/Thread/CMutex.h"
#include "Core/Types.h"

class CLinkBlockHeap {
public:
    CLinkBlockHeap();
    CLinkBlockHeap(const CLinkBlockHeap&) = delete;
    CLinkBlockHeap& operator=(const CLinkBlockHeap&) = delete;

    // The region [base, base + size); its start is raised to a multiple of 8
    // (the node pointer below each block is a full pointer).
    void init(void* base, u32 size);
    // A block of `size` bytes aligned to `align` (at least 8), or null when no
    // free block fits.
    void* alloc(u32 size, u32 align);
    // Null is ignored.
    void free(void* p);
    // base <= p < end.
    bool contains(const void* p) const;

    u32 allocCount() const { return m_allocCount; }
    u64 allocBytes() const { return m_allocBytes; }
    // The free list, lowest block first (the head stays in place, possibly empty).
    const LinkNode& head() const { return m_head; }

private:
    LinkNode m_head{0, 0, LinkNode::kFree, nullptr};
    std::uintptr_t m_base = 0;
    std::uintptr_t m_end = 0;
    u32 m_allocCount = 0;
    u64 m_allocBytes = 0;
    CMutex m_mutex;
};
