#include "ResourceTestWorld.h"

#include "writers/LzsWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using restest::Counters;
using restest::CRawTestResource;

namespace {

class ResourceDecodeThreadTest : public restest::ResourceWorld {
protected:
    std::vector<u8> sourceFor(int i)
    {
        std::string s;
        for (int k = 0; k < 40; ++k)
            s += "part" + std::to_string(i) + ":" + std::to_string(k % 5) + ";";
        return std::vector<u8>(s.begin(), s.end());
    }
};

} // namespace

// More queued decodes than the semaphore can count: every one must still be
// decoded, since the thread drains the whole queue whenever it wakes.
TEST_F(ResourceDecodeThreadTest, EveryQueuedResourceIsDecoded)
{
    constexpr int kCount = 300;
    for (int i = 0; i < kCount; ++i)
        writeData(std::to_string(i) + ".lzs", tools::writeLzs(sourceFor(i)));
    Counters& c = counters;
    std::vector<CRawTestResource*> resources;
    for (int i = 0; i < kCount; ++i) {
        auto* r = new CRawTestResource(&c, true);
        ASSERT_TRUE(g_resourceMgr->request((std::to_string(i) + ".lzs").c_str(), r));
        resources.push_back(r);
    }
    // Open them all, let every read finish, and only then run the update that
    // queues all of them at once, beyond the semaphore's 256.
    step();
    for (int i = 0; i < 20000; ++i) {
        bool busy = false;
        for (CRawTestResource* r : resources)
            busy = busy || (r->file && r->file->isBusy());
        if (!busy)
            break;
        fileSystemUpdate();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    step();
    ASSERT_TRUE(stepUntil([&] { return c.loaded == kCount; }, 20000));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(resources[i]->state, kResourceReady) << i;
        EXPECT_EQ(resources[i]->bytes, sourceFor(i)) << i;
    }
}

// updateCompressed moves compressed resources along and leaves plain ones
// and the idle counts alone.
TEST_F(ResourceDecodeThreadTest, UpdateCompressedOnlyLoadsCompressedResources)
{
    writeData("1.lzs", tools::writeLzs(sourceFor(1)));
    writeData("plain.dat", sourceFor(2));
    Counters& c = counters;
    auto* packed = new CRawTestResource(&c, true);
    auto* plain = new CRawTestResource(&c);
    ASSERT_TRUE(g_resourceMgr->request("1.lzs", packed));
    ASSERT_TRUE(g_resourceMgr->request("plain.dat", plain));
    plain->refs = 0;
    for (int i = 0; i < 20000 && packed->state != kResourceReady; ++i) {
        fileSystemUpdate();
        g_resourceMgr->updateCompressed();
        std::this_thread::yield();
    }
    EXPECT_EQ(packed->bytes, sourceFor(1));
    EXPECT_EQ(plain->state, kResourceRequested);
    EXPECT_EQ(plain->idleFrames, 0);
}

// The manager joins its thread while decodes are still queued, and frees
// every resource it holds.
TEST_F(ResourceDecodeThreadTest, DeletedWithDecodesOutstanding)
{
    for (int i = 0; i < 20; ++i)
        writeData(std::to_string(i) + ".lzs", tools::writeLzs(sourceFor(i)));
    Counters& c = counters;
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(g_resourceMgr->request((std::to_string(i) + ".lzs").c_str(), new CRawTestResource(&c, true)));
    for (int i = 0; i < 5; ++i)
        step();
    delete g_resourceMgr;
    g_resourceMgr = nullptr;
    EXPECT_EQ(c.deleted, 20);
}
