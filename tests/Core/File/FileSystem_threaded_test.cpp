// The file system as the game runs it: the checker thread executes rings 0
// and 2 while the test polls once per "frame".
#include "Core/File/FileMgrFixture.h"

#include "Host/host/Clock.h"
#include "support/TempDir.h"
#include "writers/PackWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

using vwtest::CallRecord;
using vwtest::LiveFileSystem;

namespace {

TEST(FileSystem, StartsWithTheGamesConfigurationAndStopsCleanly)
{
    LiveFileSystem fs;
    ASSERT_NE(g_fileMgr, nullptr);
    ASSERT_NE(g_deferredFree, nullptr);
    ASSERT_NE(g_fileCache, nullptr);
    EXPECT_EQ(g_fileMgr->handleCount, 1024u);
    EXPECT_EQ(g_fileMgr->archiveSetId, 1);
    EXPECT_EQ(g_fileMgr->ringMask.load(), 7u);
    EXPECT_TRUE(g_fileMgr->running);
}

TEST(FileSystem, QueuedReadsOfManyFilesArriveWithTheirCallbacksOnThePollingThread)
{
    vwtest::TempDir dir(true);
    constexpr int kFiles = 24;
    std::vector<std::vector<u8>> contents;
    for (int i = 0; i < kFiles; ++i) {
        contents.push_back(vwtest::patternBytes(1000 + 977 * i, i + 1));
        dir.write("gamedata/Set/File" + std::to_string(i) + ".Bin", contents.back().data(), contents.back().size());
    }
    LiveFileSystem fs;
    std::vector<RefPtr<CFileHandle>> handles(kFiles);
    std::vector<CallRecord> done(kFiles);
    for (int i = 0; i < kFiles; ++i) {
        std::string name = "gamedata/set/file" + std::to_string(i) + ".bin";
        // Rings 0 and 2 both belong to the checker.
        u32 ring = (i % 2) ? 2 : 0;
        g_fileMgr->open(handles[i], name.c_str(), 1, 1, ring, 2);
        ASSERT_TRUE(handles[i]) << name;
        ASSERT_TRUE(handles[i]->readAll(ring, true, &CallRecord::hit, &done[i], nullptr));
    }
    ASSERT_TRUE(LiveFileSystem::pollUntilIdle());
    for (int i = 0; i < kFiles; ++i) {
        EXPECT_EQ(done[i].calls, 1) << i;
        EXPECT_EQ(done[i].thread, std::this_thread::get_id()) << i;
        ASSERT_EQ(handles[i]->size, contents[i].size());
        EXPECT_EQ(0, std::memcmp(handles[i]->data, contents[i].data(), contents[i].size())) << i;
        EXPECT_GE(handles[i]->getResult(), 0);
    }
    handles.clear();
    ASSERT_TRUE(LiveFileSystem::pollUntilIdle());
    fileSystemUpdate();
    EXPECT_EQ(g_fileMgr->totalPendingCount(), 0u);
    for (u32 i = 0; i < g_fileMgr->handleCount; ++i)
        EXPECT_EQ(g_fileMgr->pendingOf(&g_fileMgr->handles[i]), 0u);
}

// Rounds of a synchronous read on ring 1 while the checker reads a big file
// on ring 0 (whose seek holds the rings until its read is done).
void readSynchronouslyBesideTheChecker(int rounds)
{
    vwtest::TempDir dir(true);
    std::vector<u8> big = vwtest::patternBytes(1 << 20, 7);
    std::vector<u8> small = vwtest::patternBytes(5000, 8);
    dir.write("gamedata/big.bin", big.data(), big.size());
    dir.write("gamedata/small.bin", small.data(), small.size());
    LiveFileSystem fs;
    for (int round = 0; round < rounds; ++round) {
        RefPtr<CFileHandle> background;
        g_fileMgr->open(background, "gamedata/big.bin", 1, 1, 0, 2);
        ASSERT_TRUE(background);
        background->readAll(0, true, nullptr, nullptr, nullptr);
        RefPtr<CFileHandle> h;
        g_fileMgr->open(h, "gamedata/small.bin", 1, 1, 1, 2);
        ASSERT_TRUE(h);
        ASSERT_TRUE(h->readAll(1, true, nullptr, nullptr, nullptr));
        EXPECT_EQ(0, std::memcmp(h->data, small.data(), small.size()));
        u8 middle[64];
        ASSERT_TRUE(h->readRange(middle, 1000, sizeof middle, 1, nullptr, nullptr));
        EXPECT_EQ(0, std::memcmp(middle, small.data() + 1000, sizeof middle));
        // Dropping the background handle mid-read closes it once its read is done.
        background.reset();
        h.reset();
        fileSystemUpdate();
    }
    ASSERT_TRUE(LiveFileSystem::pollUntilIdle());
    fileSystemUpdate();
    // Every handle came back to the pool.
    std::vector<CFileHandle*> taken;
    while (CFileHandle* free = g_fileMgr->allocHandle())
        taken.push_back(free);
    EXPECT_EQ(taken.size(), 1024u);
    for (CFileHandle* t : taken)
        g_fileMgr->freeHandle(t);
}

TEST(FileSystem, SynchronousReadsWhileTheCheckerServesOtherRequests) { readSynchronouslyBesideTheChecker(20); }

// The replay mode runs the game on a manual clock that moves only between
// frames. A synchronous read inside a frame must not wait on that clock: it
// finishes with the clock unmoved.
TEST(FileSystem, SynchronousReadsTakeNoTimeOfAManualClock)
{
    host::test::ScopedManualClock clock;
    const std::int64_t start = clock->nowNs();
    readSynchronouslyBesideTheChecker(5);
    EXPECT_EQ(clock->nowNs(), start);
}

TEST(FileSystem, HandlesOpenedAndDroppedFromAnotherThreadAreAllRecycled)
{
    vwtest::TempDir dir(true);
    std::vector<u8> data = vwtest::patternBytes(3000, 9);
    dir.write("gamedata/shared.bin", data.data(), data.size());
    LiveFileSystem fs;
    std::atomic<int> good{0};
    std::atomic<bool> finished{false};
    std::thread opener([&] {
        for (int i = 0; i < 100; ++i) {
            RefPtr<CFileHandle> h;
            // The open and the read share a ring, so the read cannot overtake the open.
            g_fileMgr->open(h, "gamedata/shared.bin", 1, 1, 2, 2);
            if (!h)
                continue;
            std::vector<u8> range(100);
            h->readRange(range.data(), 50, 100, 2, nullptr, nullptr);
            while (h->isBusy())
                g_fileMgr->progress().waitPast(g_fileMgr->progress().current(), 1);
            if (h->getResult() >= 0 && std::memcmp(range.data(), data.data() + 50, 100) == 0)
                ++good;
        }
        finished.store(true);
    });
    // The main thread's frames: polls recycle what the other thread let go.
    while (!finished.load()) {
        u64 seen = g_fileMgr->progress().current();
        fileSystemUpdate();
        g_fileMgr->progress().waitPast(seen, 1);
    }
    opener.join();
    EXPECT_EQ(good.load(), 100);
    ASSERT_TRUE(LiveFileSystem::pollUntilIdle());
    fileSystemUpdate();
    EXPECT_EQ(g_fileMgr->totalPendingCount(), 0u);
}

TEST(FileSystem, PacksDroppedWhileTheCheckerReadsThemAreNeverTouchedAgain)
{
    vwtest::TempDir dir(true);
    std::vector<tools::PackFile> entries;
    for (int i = 0; i < 8; ++i)
        entries.push_back({"entry" + std::to_string(i) + ".bin", vwtest::patternBytes(256 * 1024, 20 + i),
            static_cast<u16>(i)});
    std::vector<u8> bytes = tools::writePack(entries, true);
    dir.write("gamedata/Big.arc", bytes.data(), bytes.size());
    LiveFileSystem fs;
    for (int round = 0; round < 30; ++round) {
        RefPtr<CMemPack> pack;
        g_fileMgr->openPack(pack, "gamedata/big.arc", 1, 1, round % 2 ? 2 : 0);
        ASSERT_TRUE(pack);
        // Every third pack is kept until it is ready; the others go at once, mid-read.
        if (round % 3 == 0) {
            while (!pack->isReady()) {
                u64 seen = g_fileMgr->progress().current();
                fileSystemUpdate();
                g_fileMgr->progress().waitPast(seen, 1);
            }
            EXPECT_EQ(0, std::memcmp(pack->dataByName("entry5.bin"), entries[5].bytes.data(), 256 * 1024));
            g_fileMgr->setPack(pack.get(), 2);
        }
        pack.reset();
        fileSystemUpdate();
    }
    g_fileMgr->setPack(nullptr, 2);
    ASSERT_TRUE(LiveFileSystem::pollUntilIdle());
    EXPECT_EQ(g_fileMgr->totalPendingCount(), 0u);
}

} // namespace
