/*
 * Tests a pool of fixed-size items that takes memory in pages and keeps freed items for reuse. A
 * fresh page is handed out from its highest item downwards, while freed items come back last in,
 * first out. Pages are not given up when their items are freed.
 */
#include "Core/Memory/FreeListThreadSafe.h"

#include "Core/Memory/LinkNode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace {

using Pool = FreeListThreadSafe<16>;

TEST(FreeListThreadSafe, HandsOutAPageFromItsLastItemThenAddsAPage)
{
    Pool pool;
    std::vector<void*> items;
    for (u32 i = 0; i < Pool::kItemsPerPage; ++i)
        items.push_back(pool.alloc());
    EXPECT_EQ(pool.pageCount(), 1u);
    // Subtracting the later address from the earlier one gives exactly 16, so items descend
    // without gaps.
    for (size_t i = 1; i < items.size(); ++i)
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(items[i - 1]) - reinterpret_cast<std::uintptr_t>(items[i]), 16u);

    void* extra = pool.alloc();
    EXPECT_EQ(pool.pageCount(), 2u);
    std::set<void*> distinct(items.begin(), items.end());
    EXPECT_EQ(distinct.count(extra), 0u);

    pool.free(extra);
    EXPECT_EQ(pool.pageCount(), 2u); // pages stay
    EXPECT_EQ(pool.alloc(), extra);
    for (void* p : items)
        pool.free(p);
    pool.free(extra);
}

TEST(FreeListThreadSafe, ReusesTheLastFreedItemFirst)
{
    Pool pool;
    void* a = pool.alloc();
    void* b = pool.alloc();
    pool.free(a);
    pool.free(b);
    EXPECT_EQ(pool.alloc(), b);
    EXPECT_EQ(pool.alloc(), a);
}

// Reuse takes the last freed item first, so a foreign pointer that entered the list would be
// returned by the very next alloc.
TEST(FreeListThreadSafe, IgnoresItemsOfNoPage)
{
    Pool pool;
    alignas(16) unsigned char stranger[16];
    void* a = pool.alloc();
    pool.free(stranger);
    void* b = pool.alloc();
    EXPECT_NE(b, static_cast<void*>(stranger));
    EXPECT_NE(a, b);
}

TEST(FreeListThreadSafe, ItemsKeepTheirTypesAlignment)
{
    struct alignas(64) Wide {
        char bytes[80];
    };
    // sizeof(Wide) is 128, as 80 bytes are padded to a multiple of 64.
    FreeListThreadSafe<sizeof(Wide), alignof(Wide)> pool;
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(pool.alloc()) % 64, 0u);
}

TEST(LinkNodePool, ReturnsFreedNodes)
{
    LinkNode* a = linkNodePoolAlloc();
    linkNodePoolFree(a);
    EXPECT_EQ(linkNodePoolAlloc(), a);
    linkNodePoolFree(a);
}

} // namespace
