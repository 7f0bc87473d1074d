/*
 * A best-fit heap over one caller-supplied address range. Free blocks form a list in address order
 * that starts at the embedded m_head; allocated blocks are off the list, and each is found again
 * through a node pointer stored just below the address alloc returned. free reads that pointer,
 * puts the block back in order and joins it with free neighbours. alloc and free both hold
 * m_mutex.
 */
#include "Core/Memory/CLinkBlockHeap.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

constexpr std::uintptr_t kMinUnit = sizeof(LinkNode*);

// p must come from alloc, since the bytes below it are taken as a node pointer.
LinkNode* nodeBelow(const void* p)
{
    LinkNode* node;
    std::memcpy(&node, static_cast<const char*>(p) - sizeof node, sizeof node);
    return node;
}

// Absorbs the free block behind `block` when it starts where `block` ends.
void mergeWithNext(LinkNode* block)
{
    LinkNode* next = block->next;
    if (next && block->address + block->size == next->address) {
        block->size += next->size;
        block->next = next->next;
        linkNodePoolFree(next);
    }
}

} // namespace

CLinkBlockHeap::CLinkBlockHeap() : m_mutex("CLinkBlockHeap") {}

void CLinkBlockHeap::init(void* base, u32 size)
{
    std::uintptr_t start = reinterpret_cast<std::uintptr_t>(base);
    // With 8-byte pointers, base 0x1003 and size 100 give start 0x1008 and length 95; a range too
    // small for the rounding gets length 0.
    std::uintptr_t aligned = (start + kMinUnit - 1) & ~(kMinUnit - 1);
    std::uintptr_t length = size > aligned - start ? size - (aligned - start) : 0;
    m_head = LinkNode{aligned, length, LinkNode::kFree, nullptr};
    m_base = aligned;
    m_end = aligned + length;
    m_allocCount = 0;
    m_allocBytes = 0;
}

void* CLinkBlockHeap::alloc(u32 size, u32 align)
{
    CMutexLock lock(m_mutex);
    // The unit holds the node pointer below the block, so it is at least a pointer wide.
    const std::uintptr_t unit = std::max<std::uintptr_t>(align, kMinUnit);
    // Size 20 with align 16 gives 2 units; the extra unit in total, here 48 bytes, leaves room for
    // the node pointer and for aligning the result.
    const std::uintptr_t units = (static_cast<std::uintptr_t>(size) + unit - 1) / unit;
    const std::uintptr_t region = m_end - m_base;
    // Comparing by division keeps the product below from overflowing: it is at most region.
    if (unit > region || units + 1 > region / unit)
        return nullptr;
    const std::uintptr_t total = unit * (units + 1);

    // Best fit; on equal sizes the block nearer the head wins.
    LinkNode* best = nullptr;
    LinkNode* bestPrev = nullptr;
    for (LinkNode *prev = nullptr, *cur = &m_head; cur; prev = cur, cur = cur->next) {
        if (cur->size >= total && (!best || cur->size < best->size)) {
            best = cur;
            bestPrev = prev;
        }
    }
    if (!best)
        return nullptr;

    // Carve from the top of the free block.
    LinkNode* node = linkNodePoolAlloc();
    // Taking the top leaves the free block's address, and so the list order, unchanged: 48 bytes
    // from 256 at 0x1000 start at 0x10D0.
    node->address = best->address + best->size - total;
    node->size = total;
    node->tag = LinkNode::kAllocated;
    node->next = nullptr;
    // Goes to the next multiple of unit even when the address is already aligned, so there is a
    // gap below the result for the node pointer.
    std::uintptr_t result = (node->address / unit + 1) * unit;
    std::memcpy(reinterpret_cast<void*>(result - sizeof node), &node, sizeof node);

    best->size -= total;
    // An emptied block leaves the list, except the head, which is a member and not a pool node.
    if (best->size == 0 && bestPrev) {
        bestPrev->next = best->next;
        linkNodePoolFree(best);
    }
    ++m_allocCount;
    // Counts the whole carved size, rounding and extra unit included; free subtracts the same
    // amount.
    m_allocBytes += total;
    return reinterpret_cast<void*>(result);
}

void CLinkBlockHeap::free(void* p)
{
    if (!p)
        return;
    CMutexLock lock(m_mutex);
    LinkNode* node = nodeBelow(p);
    // Copied out first, because the node may go back to the pool before these are last used.
    const std::uintptr_t address = node->address;
    const std::uintptr_t size = node->size;

    if (address < m_head.address) {
        // The embedded head keeps the lowest free block.
        node->tag = LinkNode::kFree;
        if (address + size == m_head.address) {
            m_head.address = address;
            m_head.size += size;
            linkNodePoolFree(node);
        } else {
            // After the swap the head describes the freed block and the node the head's old range,
            // so the node belongs right behind the head.
            std::swap(node->address, m_head.address);
            std::swap(node->size, m_head.size);
            node->next = m_head.next;
            m_head.next = node;
        }
    } else {
        LinkNode* placed = nullptr;
        LinkNode* before = nullptr;
        if (m_head.address == address) {
            // The head emptied to size 0 stays in place; the block that emptied it refills it.
            m_head.size = size;
            linkNodePoolFree(node);
            placed = &m_head;
        } else {
            for (LinkNode* prev = &m_head;; prev = prev->next) {
                LinkNode* cur = prev->next;
                if (cur && cur->address == address) {
                    cur->size = size;
                    linkNodePoolFree(node);
                    placed = cur;
                    before = prev;
                    break;
                }
                if (prev->address < address && (!cur || cur->address > address)) {
                    // With free blocks 0x1000 (size 0x100) and 0x1180 (size 0x80), freeing 0x1100
                    // (size 0x80) grows the first to 0x180; mergeWithNext then makes it 0x200.
                    if (prev->address + prev->size == address) {
                        prev->size += size;
                        linkNodePoolFree(node);
                        placed = prev;
                    } else {
                        node->tag = LinkNode::kFree;
                        node->next = cur;
                        prev->next = node;
                        placed = node;
                    }
                    break;
                }
                if (!cur)
                    return; // not a block of this heap
            }
        }
        if (before && before->address + before->size == placed->address) {
            before->size += placed->size;
            before->next = placed->next;
            linkNodePoolFree(placed);
            placed = before;
        }
        mergeWithNext(placed);
    }
    --m_allocCount;
    m_allocBytes -= size;
}

// Tests the address range only, end excluded, so an address inside a free block also counts.
bool CLinkBlockHeap::contains(const void* p) const
{
    auto a = reinterpret_cast<std::uintptr_t>(p);
    return a >= m_base && a < m_end;
}
