/*
 * Tests an aligned allocator that takes memory from the heap and turns to system pages when the
 * heap fails. Tests force failures through hooks that count down the next allocations, and use
 * rawBlock() and fromPages() to see where a block lies and which source gave it. free() has to
 * return each block to its own source.
 */
#include "Core/Memory/juniper/jnMemory.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Host/win32/Memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

using jn::memory::overheadFor;

// The block must sit inside what the system gave, with the header below it.
void expectWellPlaced(void* p, u32 size, u32 align)
{
    ASSERT_NE(p, nullptr);
    auto a = reinterpret_cast<std::uintptr_t>(p);
    auto raw = reinterpret_cast<std::uintptr_t>(jn::memory::test::rawBlock(p));
    EXPECT_EQ(a % align, 0u) << "size " << size << " align " << align;
    // At least 16 bytes must lie between the raw block and the data, as room for the header.
    EXPECT_GE(a - raw, 16u);
    EXPECT_LE(a + size, raw + size + overheadFor(align));
    std::memset(p, 0xA5, size); // the sanitizer checks the whole size is ours
}

TEST(JnMemory, AlignsEveryBlockInsideItsAllocation)
{
    const u32 sizes[] = {0, 1, 15, 16, 100, 4096, 100000};
    const u32 aligns[] = {1, 4, 8, 16, 64, 256, 4096, 1u << 20};
    for (u32 align : aligns) {
        for (u32 size : sizes) {
            void* p = jn::memory::alloc(size, align);
            expectWellPlaced(p, size, align);
            EXPECT_FALSE(jn::memory::test::fromPages(p));
            jn::memory::free(p);
        }
    }
}

TEST(JnMemory, ZeroAlignmentMeansOne)
{
    void* p = jn::memory::alloc(10, 0);
    // Passes 1 and not 0, because the helper computes the address modulo the alignment.
    expectWellPlaced(p, 10, 1);
    jn::memory::free(p);
}

TEST(JnMemory, RefusesBadAlignmentsAndSizesThatWouldWrap)
{
    struct Case {
        u32 size;
        u32 align;
    };
    // The first three alignments are not powers of two. The fifth case is the smallest size that
    // no longer fits: with the overhead for 256 added, the sum is UINT32_MAX + 1, which would wrap
    // to 0.
    const Case refused[] = {
        {16, 3},
        {16, 24},
        {16, 0x80000001u},
        {UINT32_MAX, 16},
        {static_cast<u32>(UINT32_MAX - overheadFor(256) + 1), 256},
        {UINT32_MAX - 1000, 1u << 20},
    };
    for (const Case& c : refused)
        EXPECT_EQ(jn::memory::alloc(c.size, c.align), nullptr) << c.size << " / " << c.align;
}

TEST(JnMemory, FallsBackToPagesAndReleasesThem)
{
    // The count covers the whole process, so the test compares it with its starting value.
    int before = host::test::livePageBlocks();
    jn::memory::test::failNextHeapAllocations(1);
    void* p = jn::memory::alloc(1000, 64);
    expectWellPlaced(p, 1000, 64);
    EXPECT_TRUE(jn::memory::test::fromPages(p));
    EXPECT_EQ(host::test::livePageBlocks(), before + 1);
    jn::memory::free(p);
    EXPECT_EQ(host::test::livePageBlocks(), before);
    jn::memory::free(nullptr);
}

TEST(JnMemory, BothSourcesFailingGivesNullAndAWarning)
{
    jn::base::setSinkMask(2, jn::base::kSinkStderr);
    jn::memory::test::failNextHeapAllocations(1);
    host::test::failNextPageAllocations(1);
    testing::internal::CaptureStderr();
    void* p = jn::memory::alloc(64, 16);
    std::string err = testing::internal::GetCapturedStderr();
    // The sink is switched off before the checks, so a failure doesn't leave it on for later
    // tests.
    jn::base::setSinkMask(2, 0);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(err, "[WARNING] alloc failed!\n");
}

} // namespace
