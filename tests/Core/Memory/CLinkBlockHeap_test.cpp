/*
 * Tests a heap that carves blocks from a caller's region and keeps its free space as a linked list
 * in address order. Each allocation is described by a LinkNode, whose address is stored just below
 * the data returned. Tests allocate and free, then compare the whole free list as offsets and
 * sizes, so a missed merge or a stray node shows at once.
 */
#include "Core/Memory/CLinkBlockHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The strong alignment makes offsets predictable: a block's offset in the region has the same
// alignment as its address, up to 4096.
struct Region {
    alignas(4096) unsigned char bytes[16384];
    std::uintptr_t at(std::uintptr_t offset) const { return reinterpret_cast<std::uintptr_t>(bytes) + offset; }
};

// The node pointer occupies the bytes directly before the data. It is copied out with memcpy, so
// no LinkNode pointer is read through a cast address.
const LinkNode* nodeOf(const void* p)
{
    const LinkNode* node;
    std::memcpy(&node, static_cast<const char*>(p) - sizeof node, sizeof node);
    return node;
}

// The free list as (offset, size) pairs.
std::vector<std::pair<std::uintptr_t, std::uintptr_t>> freeBlocks(const CLinkBlockHeap& heap, const Region& r)
{
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> out;
    // The head is part of the heap and is listed even at size 0, so a completely full region gives
    // {0, 0} and not an empty list.
    for (const LinkNode* n = &heap.head(); n; n = n->next)
        out.emplace_back(n->address - r.at(0), n->size);
    return out;
}

using Blocks = std::vector<std::pair<std::uintptr_t, std::uintptr_t>>;

// A block takes one alignment unit for the node pointer plus the data rounded up to units: 16 +
// 112 = 128 for a request of 100. Carving from the top puts it at 1024 - 128 = 0x380, and the data
// starts one unit later at 0x390. The byte count includes this overhead.
TEST(CLinkBlockHeap, CarvesFromTheTopOfTheRegion)
{
    Region r;
    CLinkBlockHeap heap;
    heap.init(r.bytes, 1024);
    void* p = heap.alloc(100, 16);
    ASSERT_NE(p, nullptr);
    const LinkNode* node = nodeOf(p);
    EXPECT_EQ(node->address, r.at(0x380));
    EXPECT_EQ(node->size, 128u);
    EXPECT_EQ(node->tag, LinkNode::kAllocated);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p), r.at(0x390));
    EXPECT_EQ(freeBlocks(heap, r), (Blocks{{0, 896}}));
    EXPECT_EQ(heap.allocCount(), 1u);
    EXPECT_EQ(heap.allocBytes(), 128u);

    heap.free(p);
    EXPECT_EQ(freeBlocks(heap, r), (Blocks{{0, 1024}}));
    EXPECT_EQ(heap.allocCount(), 0u);
    EXPECT_EQ(heap.allocBytes(), 0u);
}

// A unit is never smaller than a pointer, so alignments 0, 1 and 4 all behave as 8 here.
TEST(CLinkBlockHeap, UnitHoldsAFullPointerAtSmallAlignments)
{
    Region r;
    CLinkBlockHeap heap;
    heap.init(r.bytes, 1024);
    for (u32 align : {0u, 1u, 4u}) {
        void* p = heap.alloc(10, align);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(nodeOf(p)->size, 24u) << align; // two 8-byte units of data, one for the node pointer
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u);
        heap.free(p);
    }
    EXPECT_EQ(freeBlocks(heap, r), (Blocks{{0, 1024}}));
}

TEST(CLinkBlockHeap, EqualBestFitsGoToTheBlockNearerTheHead)
{
    Region r;
    CLinkBlockHeap heap;
    heap.init(r.bytes, 1024);
    void* blocks[4];
    // The blocks land at 896, 768, 640 and 512. Freeing the first and third leaves two separate
    // holes, since live blocks keep them apart. Both fit the next request exactly, and the hole at
    // 640 wins over the one at 896.
    for (void*& b : blocks)
        b = heap.alloc(112, 16); // 128 bytes each, from the top down
    heap.free(blocks[0]);        // [896, 1024)
    heap.free(blocks[2]);        // [640, 768)
    EXPECT_EQ(freeBlocks(heap, r), (Blocks{{0, 512}, {640, 128}, {896, 128}}));
    void* p = heap.alloc(100, 16);
    EXPECT_EQ(nodeOf(p)->address, r.at(640));
    EXPECT_EQ(freeBlocks(heap, r), (Blocks{{0, 512}, {896, 128}}));
}

TEST(CLinkBlockHeap, RefusesWhatDoesNotFitAndChangesNothing)
{
    Region r;
    CLinkBlockHeap heap;
    EXPECT_EQ(heap.alloc(16, 16), nullptr); // no region yet
    heap.init(r.bytes, 1024);
    void* kept = heap.alloc(64, 16);
    const Blocks before = freeBlocks(heap, r);
    struct Case {
        u32 size;
        u32 align;
    };
    // A request of 1024 fails because the node pointer needs another 16 bytes. The huge sizes
    // would wrap in 32 bits when rounded up or enlarged and must not come out as small ones. At
    // alignment 2048 a single unit already exceeds the region.
    for (Case c : {Case{1024, 16}, Case{2000, 16}, Case{UINT32_MAX, 16}, Case{0xFFFFFFF0u, 0x80000000u},
             Case{16, 2048}})
        EXPECT_EQ(heap.alloc(c.size, c.align), nullptr) << c.size << " / " << c.align;
    EXPECT_EQ(freeBlocks(heap, r), before);
    EXPECT_EQ(heap.allocCount(), 1u);
    heap.free(kept);
    heap.free(nullptr);
}

TEST(CLinkBlockHeap, ContainsItsRegionOnly)
{
    Region r;
    CLinkBlockHeap heap;
    heap.init(r.bytes, 1024);
    EXPECT_TRUE(heap.contains(r.bytes));
    EXPECT_TRUE(heap.contains(r.bytes + 1023));
    EXPECT_FALSE(heap.contains(r.bytes + 1024));
    EXPECT_FALSE(heap.contains(r.bytes - 1));
}

// A block freed at the address of an empty head must grow the head from 0 to its own size.
// Otherwise the list would show {0, 0} followed by a second entry at the same offset.
TEST(CLinkBlockHeap, ReclaimsTheHeadAfterItWasEmptied)
{
    Region r;
    CLinkBlockHeap heap;
    heap.init(r.bytes, 1024);
    // The whole region in one block, then in two: the head stays in place at size 0.
    void* all = heap.alloc(1024 - 16, 16);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(freeBlocks(heap, r), (Blocks{{0, 0}}));
    heap.free(all);
    EXPECT_EQ(freeBlocks(heap, r), (Blocks{{0, 1024}}));

    void* top = heap.alloc(512 - 16, 16);
    void* bottom = heap.alloc(512 - 16, 16);
    ASSERT_NE(bottom, nullptr);
    heap.free(bottom); // starts exactly at the emptied head
    EXPECT_EQ(freeBlocks(heap, r), (Blocks{{0, 512}}));
    heap.free(top);
    EXPECT_EQ(freeBlocks(heap, r), (Blocks{{0, 1024}}));
}

struct Live {
    unsigned char* p;
    u32 size;
    unsigned char fill;
};

// Random allocations and frees over a small region: blocks stay aligned,
// inside the region and apart, and freeing everything leaves one block.
void runRandomSequence(u32 seed)
{
    Region r;
    CLinkBlockHeap heap;
    const u32 regionSize = 8192;
    heap.init(r.bytes, regionSize);
    std::mt19937 rng(seed);
    const u32 aligns[] = {1, 4, 8, 16, 64, 256};
    std::vector<Live> live;

    // The fill byte is checked over the full size before the block goes back, so an overlap with
    // another live block is caught. The record is copied first because erase shifts the vector.
    auto freeOne = [&](size_t i) {
        Live b = live[i];
        for (u32 k = 0; k < b.size; ++k)
            ASSERT_EQ(b.p[k], b.fill) << "block overwritten, seed " << seed;
        heap.free(b.p);
        live.erase(live.begin() + static_cast<std::ptrdiff_t>(i));
    };

    for (int step = 0; step < 3000; ++step) {
        // Three draws in five allocate, so the region tends to fill up and refusals occur; a
        // refused request is simply skipped. Sizes can be 0, and such a block still counts as
        // live.
        if (live.empty() || rng() % 5 < 3) {
            u32 size = rng() % 300;
            u32 align = aligns[rng() % 6];
            auto* p = static_cast<unsigned char*>(heap.alloc(size, align));
            if (!p)
                continue;
            auto a = reinterpret_cast<std::uintptr_t>(p);
            ASSERT_EQ(a % std::max<u32>(align, 8), 0u);
            // The lowest possible data address is 8, as the node pointer must fit below it.
            ASSERT_GE(a, r.at(8));
            ASSERT_LE(a + size, r.at(regionSize));
            unsigned char fill = static_cast<unsigned char>(rng());
            std::memset(p, fill, size);
            live.push_back({p, size, fill});
        } else {
            freeOne(rng() % live.size());
        }
        ASSERT_EQ(heap.allocCount(), live.size());
    }
    while (!live.empty())
        freeOne(rng() % live.size());
    EXPECT_EQ(freeBlocks(heap, r), (Blocks{{0, regionSize}})) << "seed " << seed;
    EXPECT_EQ(heap.allocBytes(), 0u);
}

TEST(CLinkBlockHeap, RandomSequencesMergeBackToOneBlock)
{
    for (u32 seed : {1u, 2u, 3u, 42u, 1234u, 99999u})
        runRandomSequence(seed);
}

// Three blocks of 128 fill 384 bytes, with b[0] on top and b[2] at the bottom. The orders cover a
// merge with the block above, with the one below, and with both: in 0, 2, 1 the middle block comes
// last and must join its two neighbours into one.
TEST(CLinkBlockHeap, FillingAndDrainingInEveryOrderMerges)
{
    // Equal blocks that fill the region exactly, freed in each order of three.
    const int orders[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (const auto& order : orders) {
        Region r;
        CLinkBlockHeap heap;
        heap.init(r.bytes, 384);
        void* b[3];
        for (void*& p : b)
            ASSERT_NE(p = heap.alloc(112, 16), nullptr);
        for (int i : order)
            heap.free(b[i]);
        EXPECT_EQ(freeBlocks(heap, r), (Blocks{{0, 384}})) << order[0] << order[1] << order[2];
    }
}

} // namespace
