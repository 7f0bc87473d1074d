// The file cache over a file manager without its checker thread.
#include "Core/File/FileMgrFixture.h"
#include "Core/FileCache/CFileCache.h"

#include "support/TempDir.h"
#include "writers/BlockFileWriter.h"
#include "writers/QzcmpWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

using vwtest::ManualFileMgr;

namespace {

// Nothing is read until drain() runs the queued requests on the test's own thread, so a test can
// look at the cache before and after a copy arrives.
class FileCacheTest : public testing::Test {
protected:
    std::string put(const std::string& name, size_t size, u32 seed)
    {
        std::vector<u8> bytes = vwtest::patternBytes(size, seed);
        dir.write(name, bytes.data(), bytes.size());
        return name;
    }
    // add() alone only queues the read of the copy. Until drain() has run, the entry exists but
    // lookups on it miss.
    void addAndRead(const std::string& name)
    {
        g_fileCache->add(name.c_str(), 1);
        files.drain();
    }
    // Walks the cache's list and compares names exactly, so callers pass the lower-case spelling
    // they added. The 0 returned for a missing entry is also a real age; only the recorded failure
    // tells them apart.
    u16 ageOf(const std::string& name)
    {
        for (const CFileCacheEntry* e = g_fileCache->first(); e; e = e->next)
            if (name == e->name)
                return e->age;
        ADD_FAILURE() << name << " is not cached";
        return 0;
    }

    // The 15-letter text repeats and so packs well, while the shift of 0 to 6, changing every 4096
    // bytes, makes stretches differ, so data decoded from a wrong position is likely to show.
    // 300000 bytes make three blocks of 131072, 131072 and 37856 bytes.
    static std::vector<u8> storedContent()
    {
        std::vector<u8> content(300000);
        for (size_t i = 0; i < content.size(); ++i)
            content[i] = static_cast<u8>("stored content "[i % 15] + (i / 4096) % 7);
        return content;
    }
    static std::vector<u8> storedFile(const std::vector<u8>& content)
    {
        return tools::writeBlockFile(content, 131072, [](const tools::Bytes& piece) {
            return tools::encodeQzcmpZlib(piece);
        });
    }
    // A stored block file reaches the file manager only as an archive entry.
    void mountStored(const char* name, const std::vector<u8>& stored, u32 contentSize)
    {
        // Numbered by the archives already mounted, so a second mount in one test gets its own
        // file.
        std::string file = std::string("archive") + std::to_string(g_fileMgr->archives.size()) + ".bin";
        dir.write(file, stored.data(), stored.size());
        ArchiveRecord archive;
        archive.kind = ArchiveRecord::Named;
        archive.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        // ASSERT_GE needs a function that returns void; it leaves this helper before an archive
        // without a file is mounted.
        ASSERT_GE(archive.fd, 0);
        ArchiveEntry entry;
        std::strncpy(entry.name, name, sizeof entry.name);
        // The entry covers the whole archive file. The two sizes differ, the unpacked one being
        // that of the content a reader gets.
        entry.unpackedSize = contentSize;
        entry.storedSize = static_cast<u32>(stored.size());
        archive.entries.push_back(entry);
        g_fileMgr->archives.push_back(archive);
        g_fileMgr->archiveSetId = 1;
    }

    // Declared before the file manager, so the folder exists before the manager is built and is
    // removed only after the manager is gone.
    vwtest::TempDir dir{true};
    ManualFileMgr files{64, true};
};

TEST_F(FileCacheTest, SwitchedOffItAddsNothingAndEveryLookupMisses)
{
    std::string name = put("gamedata/a.bin", 1000, 1);
    // Cached while the cache is still on, so that the miss below comes from the switch and not
    // from a missing copy.
    addAndRead(name);
    g_fileCache->enabled.store(0);
    u8 buffer[16];
    EXPECT_FALSE(g_fileCache->lookup(name.c_str(), 1, 0, 16, buffer));
    std::string other = put("gamedata/b.bin", 1000, 2);
    addAndRead(other);
    EXPECT_FALSE(g_fileCache->contains(other.c_str(), 1));
}

TEST_F(FileCacheTest, FileOpenedWithPreloadIsServedFromMemoryAfterwards)
{
    std::vector<u8> original = vwtest::patternBytes(5000, 3);
    dir.write("gamedata/Small.bin", original.data(), original.size());
    RefPtr<CFileHandle> h;
    // The last argument is the cache policy: 0 makes the open queue a copy for the cache, which
    // drain() then completes. The handle opened with 2 further down neither fills nor uses the
    // cache.
    g_fileMgr->open(h, "gamedata/small.bin", 1, 1, 0, 0);
    files.drain();
    ASSERT_TRUE(g_fileCache->contains("GAMEDATA/SMALL.BIN", 1));
    EXPECT_EQ(g_fileCache->bytesHeld(), original.size());

    // The disk changes; the cached copy is what reads with the cache get.
    std::vector<u8> changed = vwtest::patternBytes(5000, 4);
    dir.write("gamedata/Small.bin", changed.data(), changed.size());
    // No drain() follows, so the data compared below can only have come from the cache.
    ASSERT_TRUE(h->readAll(0, true, nullptr, nullptr, nullptr));
    EXPECT_FALSE(h->isBusy()) << "a hit queues nothing";
    EXPECT_EQ(0, std::memcmp(h->data, original.data(), original.size()));
    u8 range[100];
    ASSERT_TRUE(h->readRange(range, 4900, 100, 0, nullptr, nullptr));
    EXPECT_EQ(0, std::memcmp(range, original.data() + 4900, 100));
    // 4950 + 100 = 5050 is over the 5000 bytes held; the lookup is refused whole, not shortened.
    // The range just before, 4900 to 4999, ends exactly at the last byte.
    EXPECT_FALSE(g_fileCache->lookup("gamedata/small.bin", 1, 4950, 100, range)) << "past the end";
    EXPECT_FALSE(g_fileCache->lookup("gamedata/small.bin", 3, 0, 10, range)) << "another location";

    RefPtr<CFileHandle> bypass;
    g_fileMgr->open(bypass, "gamedata/small.bin", 1, 1, 1, 2);
    // Ring 1 is served within the call, so the data can be compared without a drain().
    ASSERT_TRUE(bypass->readAll(1, true, nullptr, nullptr, nullptr));
    EXPECT_EQ(0, std::memcmp(bypass->data, changed.data(), changed.size())) << "policy 2 reads the disk";
}

TEST_F(FileCacheTest, LargePlainFilesAreNotCachedButLargeStoredOnesAreKeptStored)
{
    std::string big = put("gamedata/big.bin", 300000, 5);
    addAndRead(big);
    EXPECT_FALSE(g_fileCache->contains(big.c_str(), 1));

    std::vector<u8> content = storedContent();
    std::vector<u8> stored = storedFile(content);
    ASSERT_LT(stored.size(), 100000u);
    mountStored("gamedata/stored.bin", stored, static_cast<u32>(content.size()));

    addAndRead("gamedata/stored.bin");
    ASSERT_TRUE(g_fileCache->contains("gamedata/stored.bin", 1));
    // Equal to the packed size alone: the plain file added nothing, and the stored one is held
    // packed and decoded on lookup.
    EXPECT_EQ(g_fileCache->bytesHeld(), stored.size());
    std::vector<u8> out(1000);
    // Bytes 131000 to 131999 take 72 bytes from block 0 and 928 from block 1.
    ASSERT_TRUE(g_fileCache->lookup("gamedata/stored.bin", 1, 131000, 1000, out.data()));
    EXPECT_EQ(0, std::memcmp(out.data(), content.data() + 131000, 1000)) << "decoded across a block edge";

    // The same file read through its handle decodes from disk too.
    RefPtr<CFileHandle> h;
    // Policy 2 keeps the cached copy from answering, so this decodes what is in the archive file.
    g_fileMgr->open(h, "gamedata/stored.bin", 1, 1, 0, 2);
    ASSERT_TRUE(h);
    EXPECT_TRUE(h->storedCompressed);
    h->readAll(0, true, nullptr, nullptr, nullptr);
    files.drain();
    ASSERT_GE(h->getResult(), 0);
    EXPECT_EQ(0, std::memcmp(h->data, content.data(), content.size()));
    std::vector<u8> range(3000);
    // 1072 bytes come from block 0 and 1928 from block 1, this time on ring 1 and so without a
    // drain().
    ASSERT_TRUE(h->readRange(range.data(), 130000, 3000, 1, nullptr, nullptr));
    EXPECT_EQ(0, std::memcmp(range.data(), content.data() + 130000, 3000));
}

TEST_F(FileCacheTest, StoredFileThatDoesNotDecodeFailsItsReadAndItsLookup)
{
    std::vector<u8> content = storedContent();
    std::vector<u8> stored = storedFile(content);
    // Block 1's offset points past the stored bytes.
    for (int i = 0; i < 4; ++i)
        stored[12 + i] = 0xFF;
    mountStored("gamedata/broken.bin", stored, static_cast<u32>(content.size()));

    RefPtr<CFileHandle> h;
    g_fileMgr->open(h, "gamedata/broken.bin", 1, 1, 0, 2);
    ASSERT_TRUE(h);
    // Filled with a value other than 0, so that the zeros expected below prove the failed read
    // cleared the buffer.
    std::vector<u8> range(100, 0xAB);
    // Position 140000 lies in block 1, whose offset is broken. The failure shows only in
    // getResult() after the drain, as ring 0 merely queues the read.
    h->readRange(range.data(), 140000, 100, 0, nullptr, nullptr);
    files.drain();
    EXPECT_LT(h->getResult(), 0);
    EXPECT_EQ(range, std::vector<u8>(100, 0)) << "the range is cleared, not left half-written";

    // Adding succeeds because the bytes are kept packed; the damage is met only when a lookup has
    // to decode block 1.
    addAndRead("gamedata/broken.bin");
    ASSERT_TRUE(g_fileCache->contains("gamedata/broken.bin", 1));
    EXPECT_FALSE(g_fileCache->lookup("gamedata/broken.bin", 1, 140000, 100, range.data()));
    u8 head[100];
    EXPECT_TRUE(g_fileCache->lookup("gamedata/broken.bin", 1, 0, 100, head)) << "block 0 is intact";
    EXPECT_EQ(0, std::memcmp(head, content.data(), 100));
}

TEST_F(FileCacheTest, LookupsAgeTheOtherEntriesAndStopShortOfThePinMarker)
{
    std::string a = put("gamedata/a.bin", 100, 6);
    std::string b = put("gamedata/b.bin", 100, 7);
    addAndRead(a);
    addAndRead(b);
    u8 buffer[10];
    ASSERT_TRUE(g_fileCache->lookup(a.c_str(), 1, 0, 10, buffer));
    EXPECT_EQ(ageOf(a), 0);
    EXPECT_EQ(ageOf(b), 1);
    // Each hit on one entry ages the other by 1. With the hit before the loop that would make
    // 40001, so the check shows the age stopping at kMaxAge.
    for (int i = 0; i < 40000; ++i)
        g_fileCache->lookup(a.c_str(), 1, 0, 10, buffer);
    EXPECT_EQ(ageOf(b), CFileCacheEntry::kMaxAge) << "never becomes the pin marker";
    ASSERT_TRUE(g_fileCache->lookup(b.c_str(), 1, 0, 10, buffer));
    EXPECT_EQ(ageOf(b), 0);
    EXPECT_EQ(ageOf(a), 1);
}

TEST_F(FileCacheTest, OverBudgetTheOldestEntryGoesAndTiesGoToTheFirstInListOrder)
{
    // As many files of the largest size allowed as fill the budget; the check on bytesHeld() below
    // needs the division to leave no remainder.
    constexpr u32 kFiles = CFileCache::kBudget / CFileCache::kLargestFile;
    std::vector<std::string> names;
    for (u32 i = 0; i < kFiles; ++i)
        names.push_back(put("gamedata/f" + std::to_string(i) + ".bin", CFileCache::kLargestFile, 10 + i));
    // Added together, then their copies complete together: the budget is full
    // but not exceeded, and every entry is of age 0.
    for (u32 i = 0; i < kFiles; ++i)
        g_fileCache->add(names[i].c_str(), 1);
    files.drain();
    EXPECT_EQ(g_fileCache->bytesHeld(), CFileCache::kBudget);
    for (u32 i = 0; i < kFiles; ++i)
        EXPECT_EQ(ageOf(names[i]), 0) << i;

    // One more, pinned: everything else is now of age 1, and the first of them
    // in list order (the newest) goes.
    std::string pinned = put("gamedata/pinned.bin", 1000, 99);
    // Applies to entries added while it is set, so it is cleared again before "next.bin", which
    // has to be an ordinary entry.
    g_fileCache->pinNew.store(1);
    addAndRead(pinned);
    g_fileCache->pinNew.store(0);
    EXPECT_EQ(ageOf(pinned), CFileCacheEntry::kPinned);
    EXPECT_FALSE(g_fileCache->contains(names[kFiles - 1].c_str(), 1));
    for (u32 i = 0; i + 1 < kFiles; ++i)
        EXPECT_TRUE(g_fileCache->contains(names[i].c_str(), 1)) << i;
    EXPECT_LE(g_fileCache->bytesHeld(), CFileCache::kBudget);

    // Ageing and eviction pass over the pinned entry.
    std::string next = put("gamedata/next.bin", CFileCache::kLargestFile, 98);
    // The cache holds the budget less one largest file plus 1000 bytes, so another largest file
    // goes over by 1000 and one more entry must leave. The pinned one is newer than the remaining
    // first files and so ahead of them in the list, yet the victim is names[kFiles - 2].
    addAndRead(next);
    EXPECT_TRUE(g_fileCache->contains(pinned.c_str(), 1));
    EXPECT_EQ(ageOf(pinned), CFileCacheEntry::kPinned);
    EXPECT_FALSE(g_fileCache->contains(names[kFiles - 2].c_str(), 1));
    EXPECT_TRUE(g_fileCache->contains(names[0].c_str(), 1));
}

TEST_F(FileCacheTest, CacheDeletedWhileACopyIsStillBeingReadCancelsThatRead)
{
    std::string name = put("gamedata/late.bin", 20000, 8);
    // Hold ring 0 so the copy's read stays queued.
    RefPtr<CFileHandle> blocker;
    g_fileMgr->open(blocker, name.c_str(), 1, 1, 0, 2);
    // The seek keeps ring 0 to itself until a read for the same handle follows, which here is the
    // enqueueRead at the end.
    g_fileMgr->enqueueSeek(blocker.get(), 0, 2, nullptr, nullptr, 0, true);
    g_fileCache->add(name.c_str(), 1);
    EXPECT_TRUE(g_fileCache->contains(name.c_str(), 1));
    u8 buffer[8];
    EXPECT_FALSE(g_fileCache->lookup(name.c_str(), 1, 0, 8, buffer)) << "still being read";
    delete g_fileCache;
    // Cleared so that nothing after this, the fixture's teardown included, reaches the deleted
    // cache through the global.
    g_fileCache = nullptr;
    u8 byte;
    // Lets ring 0 move on to the copy's read, whose cache entry is gone by now. No expectation
    // follows: the test passes if drain() returns without that read touching freed memory.
    g_fileMgr->enqueueRead(blocker.get(), 1, &byte, 2, nullptr, nullptr, 0);
    files.drain();
}

} // namespace
