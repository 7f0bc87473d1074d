/*
 * Checks that a graphics resource is destroyed some task steps after its last release, or at once
 * when flagged, and that a release queue holds its blocks for three advances. The fixture gives
 * each resource test a new global task manager and a pool hook that fills g_returned, so a test
 * can count tasks, step them with runAll and see when the resource comes back. The queue test
 * works on a local queue and uses neither.
 */
#include "Core/Memory/juniper/jnMemory.h"
#include "Core/Task/TaskMgr.h"
#include "Graphics/CGraResource.h"
#include "Graphics/GraReleaseQueue.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TestTexture final : CGraResource {
    void init() override {}
    void releaseData() override
    {
        ++released;
        CGraResource::releaseData();
    }
    int released = 0;
};

std::vector<CGraResource*> g_returned;

class GraResourceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_taskMgr = new TaskMgr();
        g_returned.clear();
        // The resources are locals of the tests, so the hook only records the pointer and must not
        // delete it.
        g_graReturnToPool = [](CGraResource* r) { g_returned.push_back(r); };
    }
    void TearDown() override
    {
        g_graReturnToPool = nullptr;
        delete g_taskMgr;
        g_taskMgr = nullptr;
    }
};

TEST_F(GraResourceTest, LastReleaseDestroysInTheTenthPlatformStep)
{
    TestTexture t;
    t.addRef();
    t.addRef();
    t.pixels = jn::memory::alloc(64, 16);
    t.pixelsOwned = 1;
    t.release();
    EXPECT_EQ(g_taskMgr->count(), 0u);
    t.release();
    EXPECT_EQ(g_taskMgr->count(), 1u);
    for (int frame = 1; frame <= 9; ++frame)
        g_taskMgr->runAll();
    EXPECT_EQ(t.released, 0);
    EXPECT_NE(t.pixels, nullptr);
    g_taskMgr->runAll();
    EXPECT_EQ(t.released, 1);
    EXPECT_EQ(t.pixels, nullptr);
    EXPECT_EQ(g_returned, std::vector<CGraResource*>{&t});
    EXPECT_EQ(g_taskMgr->count(), 0u);
}

TEST_F(GraResourceTest, ImmediateDestroyAndReleasesOfNothing)
{
    TestTexture t;
    t.release(); // already 0: no task
    CGraResource::release(nullptr);
    EXPECT_EQ(g_taskMgr->count(), 0u);
    // With this flag set, the last release destroys within the call, so no runAll is needed.
    t.destroyImmediately = 1;
    t.addRef();
    t.release();
    EXPECT_EQ(t.released, 1);
    EXPECT_EQ(g_returned.size(), 1u);
    EXPECT_EQ(g_taskMgr->count(), 0u);
}

TEST(GraReleaseQueue, BlocksAreFreedOnTheThirdAdvanceAndAFullSlotGrows)
{
    GraReleaseQueue q;
    q.push(nullptr);
    EXPECT_EQ(q.count(0), 0u);
    for (u32 i = 0; i < GraReleaseQueue::kSlotEntries + 10; ++i)
        q.push(jn::memory::alloc(16, 16));
    EXPECT_EQ(q.count(0), GraReleaseQueue::kSlotEntries + 10);
    q.advance();
    q.advance();
    EXPECT_EQ(q.count(0), GraReleaseQueue::kSlotEntries + 10);
    q.advance(); // the leak checker sees the blocks freed here
    EXPECT_EQ(q.count(0), 0u);
    // Three advances bring the index round to slot 0 again.
    EXPECT_EQ(q.current, 0);
}

} // namespace
