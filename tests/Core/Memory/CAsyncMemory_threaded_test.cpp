/*
 * Exercises a service that runs queued memory fills and copies on its own thread. Tests build
 * requests with fill() and copy(), queue them and call waitAll() before looking at the buffers,
 * which must stay alive until then. The free function is installed before the copy that needs it
 * is queued.
 */
#include "Core/Memory/CAsyncMemory.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "Host/win32/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <vector>

namespace {

AsyncMemoryRequest fill(void* dst, u8 value, u32 size, bool counted = true)
{
    AsyncMemoryRequest r;
    r.kind = AsyncMemoryRequest::kFill;
    r.dst = dst;
    r.fillValue = value;
    r.size = size;
    r.counted = counted;
    return r;
}

AsyncMemoryRequest copy(void* dst, const void* src, u32 size, bool freeSource)
{
    AsyncMemoryRequest r;
    r.kind = AsyncMemoryRequest::kCopy;
    r.dst = dst;
    r.src = src;
    r.size = size;
    r.freeSource = freeSource;
    r.counted = 1;
    return r;
}

std::atomic<int> g_freed{0};
std::atomic<void*> g_lastFreed{nullptr};
// Runs on the service's thread during normal work, hence the atomics. It only records the pointer,
// so the block still belongs to the test.
void recordFree(void* p)
{
    g_lastFreed = p;
    g_freed.fetch_add(1);
}

TEST(CAsyncMemory, WaitAllWithNothingQueuedReturnsAtOnce)
{
    CAsyncMemory service;
    ASSERT_TRUE(service.started());
    service.waitAll();
    EXPECT_EQ(service.pending(), 0);
}

// The requests overlap on purpose: the copy must see 0x22 in the first 2048 bytes and 0x11 in the
// rest. Any other order would leave a different pattern in b.
TEST(CAsyncMemory, RunsRequestsInArrivalOrderAndWaitAllSeesThemDone)
{
    CAsyncMemory service;
    std::vector<unsigned char> a(4096), b(4096);
    // Uncounted first: the counted ones behind it finish after it.
    service.queue(fill(a.data(), 0x11, 4096, false));
    service.queue(fill(a.data(), 0x22, 2048));
    service.queue(copy(b.data(), a.data(), 4096, false));
    service.waitAll();
    EXPECT_EQ(service.pending(), 0);
    for (size_t i = 0; i < 4096; ++i)
        ASSERT_EQ(b[i], i < 2048 ? 0x22 : 0x11) << i;
}

TEST(CAsyncMemory, CopyFreesItsSourceThroughTheInstalledFunction)
{
    g_freed = 0;
    CAsyncMemory service;
    char dst[6] = {};
    void* src = jn::memory::alloc(6, 16);
    std::memcpy(src, "hello", 6);
    service.setFreeFunc(&recordFree);
    service.queue(copy(dst, src, 6, true));
    service.waitAll();
    EXPECT_STREQ(dst, "hello");
    EXPECT_EQ(g_freed.load(), 1);
    EXPECT_EQ(g_lastFreed.load(), src);
    jn::memory::free(src);
}

TEST(CAsyncMemory, DefaultFreeReleasesAllocatorBlocks)
{
    CAsyncMemory service;
    char dst[32];
    void* src = jn::memory::alloc(32, 16);
    std::memset(src, 7, 32);
    service.queue(copy(dst, src, 32, true)); // the leak checker sees it if the source stays
    service.waitAll();
    EXPECT_EQ(dst[31], 7);
}

// With thread creation made to fail, the request stays pending and the copy never runs. Deleting
// the service must still free the source. Here src is a stack array, so recordFree has to replace
// the default free.
TEST(CAsyncMemory, DeletedServiceDropsWhatItNeverRan)
{
    g_freed = 0;
    host::test::failNextThreadCreations(1);
    auto* service = new CAsyncMemory;
    EXPECT_FALSE(service->started());
    char dst[4];
    char src[4] = {1, 2, 3, 4};
    service->setFreeFunc(&recordFree);
    service->queue(copy(dst, src, 4, true));
    EXPECT_EQ(service->pending(), 1);
    delete service;
    EXPECT_EQ(g_freed.load(), 1); // the copy owned its source
}

TEST(CAsyncMemory, DeletingAWaitingServiceEndsItsThread)
{
    for (int i = 0; i < 20; ++i) {
        CAsyncMemory service;
        // Odd passes yield first, so the destructor can meet the thread at different stages of its
        // start.
        if (i % 2)
            win32::Sleep(0);
    }
    SUCCEED();
}

} // namespace
