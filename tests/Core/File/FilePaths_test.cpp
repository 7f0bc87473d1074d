// Paths, name checks, the plain I/O wrappers and the deferred-free list.
#include "Core/File/DeferredFreeList.h"
#include "Core/File/FileIo.h"
#include "Core/File/FileMgr.h"
#include "Core/File/GameFolderIndex.h"
#include "Core/File/SafeFileName.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Host/crt/FileIo.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

namespace {

TEST(FilePaths, BuildPathPerLocation)
{
    // Locations 0 and 1 put "./" in front and lower-case the name, 3 lower-cases it without a
    // prefix, and 4 passes it through untouched. Location 2 also gets "./", but "x" has no capital
    // to show whether its case changes.
    const struct {
        u32 location;
        const char* name;
        const char* path;
    } cases[] = {
        {0, "GameData/A.Bin", "./gamedata/a.bin"},
        {1, "GameData/Sub/MiXeD.DAT", "./gamedata/sub/mixed.dat"},
        {2, "x", "./x"},
        {3, "GameData/A.Bin", "gamedata/a.bin"},
        {4, "GameData/A.Bin", "GameData/A.Bin"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(FileMgr::buildPath(c.location, c.name), c.path) << c.location;

    // Too long a name is cut, never overrun.
    std::string longName(2000, 'A');
    // 767 characters are the "./" prefix and 765 of the 2000 letters. The lower-cased start shows
    // that a cut name still goes through the usual conversion.
    const char* p = FileMgr::buildPath(1, longName.c_str());
    EXPECT_EQ(std::strlen(p), 767u);
    EXPECT_EQ(std::string(p, 3), "./a");
}

TEST(FilePaths, BuildPathBufferBelongsToEachThread)
{
    // The result is kept as a bare pointer on purpose: with one buffer for all threads, the second
    // call would overwrite it and the first check would read "theirs". The other thread copies its
    // result into a std::string, because its own buffer must not be read after the thread has
    // ended.
    const char* mine = FileMgr::buildPath(1, "Mine");
    std::string theirs;
    std::thread other([&] { theirs = FileMgr::buildPath(3, "Theirs"); });
    other.join();
    EXPECT_STREQ(mine, "./mine");
    EXPECT_EQ(theirs, "theirs");
}

TEST(FilePaths, NamesThatCouldLeaveTheWorkingFolderAreRefused)
{
    // Only a component that is exactly ".." is refused, so "..a" and "b.." pass as ordinary names.
    // A leading slash and a backslash are refused too, as are an empty and a null name.
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"gamedata/a.bin", true},
        {"./gamedata/a.bin", true},
        {"gamedata/..a/b..", true},
        {"a.b.c", true},
        {"gamedata//x", true},
        {"..", false},
        {"../a", false},
        {"gamedata/../../a", false},
        {"gamedata/..", false},
        {"/etc/passwd", false},
        {"gamedata\\a.bin", false},
        {"..\\a", false},
        {"", false},
        {nullptr, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(isSafeFileName(c.name, 255), c.safe) << (c.name ? c.name : "(null)");
    // The limit counts characters without the terminator and is inclusive: 255 pass, 256 do not.
    EXPECT_TRUE(isSafeFileName(std::string(255, 'a').c_str(), 255));
    EXPECT_FALSE(isSafeFileName(std::string(256, 'a').c_str(), 255));
}

TEST(FilePaths, HashNameFoldsTheNameIntoTheSeededKey)
{
    // Empty name: the seed bytes XOR the length 0.
    EXPECT_EQ(FileMgr::hashName(""), 0xEFDE70362B8AA354ull);
    // "ab": length 2 XORed into every seed byte, then 'a' into byte 0 and 'b' into byte 1.
    u8 key[8] = {84, 163, 138, 43, 54, 112, 222, 239};
    for (u8& k : key)
        k ^= 2;
    key[0] ^= 'a';
    key[1] ^= 'b';
    // Byte 0 is the lowest byte of the key. For "ab" it is 84 ^ 2 ^ 'a' = 0x37, and byte 1 is 163
    // ^ 2 ^ 'b' = 0xC3, so the key ends in 0xC337.
    u64 expected = 0;
    for (int i = 0; i < 8; ++i)
        expected |= static_cast<u64>(key[i]) << (8 * i);
    EXPECT_EQ(FileMgr::hashName("ab"), expected);
    // Byte 8 wraps onto byte 0.
    EXPECT_EQ(FileMgr::hashName("aaaaaaaaa") & 0xFF, static_cast<u64>(84 ^ 9 ^ 'a' ^ 'a'));
}

TEST(FilePaths, ArchiveIndexFindsEntriesByKeyAndByName)
{
    FileMgr mgr(4);
    // Has to equal the location passed to findInArchives; the lookup with location 2 below misses
    // for that reason alone.
    mgr.archiveSetId = 1;
    EXPECT_EQ(mgr.findInArchives("anything", 1), -1) << "nothing mounted";

    ArchiveRecord named;
    named.kind = ArchiveRecord::Named;
    for (const char* n : {"alpha.bin", "beta.bin", "gamma.bin"}) {
        ArchiveEntry e;
        std::strncpy(e.name, n, sizeof e.name);
        named.entries.push_back(e);
    }
    ArchiveRecord hashed;
    hashed.kind = ArchiveRecord::Hashed;
    for (const char* n : {"one.dat", "two.dat", "three.dat"}) {
        ArchiveEntry e;
        e.key = FileMgr::hashName(n);
        // Taken before the name is appended, so the offsets are 0, 8 and 16. The + 1 in the next
        // line copies the terminator too, which lets a name be read back as a C string from its
        // offset.
        e.nameOffset = static_cast<u32>(hashed.nameTable.size());
        hashed.nameTable.insert(hashed.nameTable.end(), n, n + std::strlen(n) + 1);
        hashed.entries.push_back(e);
    }
    // High half first, then low half: the same order as comparing the whole unsigned 64-bit keys.
    // Sorting moves only the entries; each carries its nameOffset along, so the name table stays
    // as it is.
    std::sort(hashed.entries.begin(), hashed.entries.end(), [](const ArchiveEntry& a, const ArchiveEntry& b) {
        return (a.key >> 32) != (b.key >> 32) ? (a.key >> 32) < (b.key >> 32) : (a.key & 0xFFFFFFFF) < (b.key & 0xFFFFFFFF);
    });
    // The order of the two calls fixes the archive numbers, 0 for the named one and 1 for the
    // hashed one. A result holds that number above bit 24 and the entry's index below it, so
    // "Beta.BIN" gives 0 << 24 | 1 = 1.
    mgr.archives.push_back(named);
    mgr.archives.push_back(hashed);

    EXPECT_EQ(mgr.findInArchives("Beta.BIN", 1), 1);
    EXPECT_EQ(mgr.findInArchives("beta.bin", 2), -1) << "only the archive set's location looks";
    i32 two = mgr.findInArchives("TWO.dat", 1);
    // Must stop the test on a miss: -1 masked with 0xFFFFFF would index far past the entries.
    ASSERT_GE(two, 0);
    EXPECT_EQ(two >> 24, 1);
    // The position depends on how the hashes sort, so the entry is checked by its name and not by
    // a fixed index.
    const ArchiveEntry& e = mgr.archives[1].entries[two & 0xFFFFFF];
    EXPECT_STREQ(mgr.archives[1].nameTable.data() + e.nameOffset, "two.dat");
    EXPECT_EQ(mgr.findInArchives("four.dat", 1), -1);
}

TEST(FileIo, ReadsAtPositionsAndStopsAtTheEnd)
{
    vwtest::TempDir dir(true);
    dir.write("f.bin", "0123456789");
    int fd = fileOpen("f.bin", crt::_O_RDONLY | crt::_O_BINARY, crt::kCreatePermission);
    ASSERT_GE(fd, 0);
    char buf[16] = {};
    EXPECT_EQ(fileReadAt(fd, buf, 4, 3), 4);
    EXPECT_EQ(std::string(buf, 4), "3456");
    // 16 bytes are asked for from position 8 of 10, so only bytes 8 and 9 arrive. A read past the
    // end gives 0, while a bad descriptor gives -1, so callers can tell the two apart.
    EXPECT_EQ(fileReadAt(fd, buf, 16, 8), 2) << "short only at the end";
    EXPECT_EQ(fileReadAt(fd, buf, 4, 100), 0) << "past the end";
    fileClose(fd);
    EXPECT_EQ(fileReadAt(-1, buf, 4, 0), -1);

    FileStat st;
    EXPECT_EQ(fileStat("f.bin", &st), 0);
    EXPECT_EQ(st.size, 10u);
    EXPECT_NE(fileStat("missing.bin", &st), 0);

    int w = fileOpen("w.bin", crt::_O_WRONLY | crt::_O_CREAT | crt::_O_TRUNC, crt::kCreatePermission);
    ASSERT_GE(w, 0);
    // Writing 3 bytes at position 2 of an empty file leaves a gap of two bytes in front, hence the
    // size of 5 below.
    EXPECT_EQ(fileWriteAt(w, "abc", 3, 2), 3);
    fileClose(w);
    EXPECT_EQ(fileStat("w.bin", &st), 0);
    EXPECT_EQ(st.size, 5u);
}

TEST(GameFolderIndex, LowerCaseNamesFindMixedCaseFilesAndNewFilesAfterAMiss)
{
    vwtest::TempDir dir(true);
    dir.write("GameData/Maps/Town.VLWK", "town");
    GameFolderIndex& index = GameFolderIndex::instance();
    EXPECT_EQ(index.resolve("./gamedata/maps/town.vlwk"), "GameData/Maps/Town.VLWK");
    // The folder itself, as the start-up's check for the game data asks for it.
    EXPECT_EQ(index.resolve("./gamedata"), "GameData");
    // "." and empty components name no folder, wherever they stand.
    for (const char* spelled : {"gamedata/maps/town.vlwk", "gamedata/./maps/town.vlwk", "gamedata//maps/town.vlwk",
             "./gamedata/maps/.//town.vlwk", "././gamedata/maps/town.vlwk"})
        EXPECT_EQ(index.resolve(spelled), "GameData/Maps/Town.VLWK") << spelled;
    // Appears after the index was built: the miss rebuilds it.
    dir.write("GameData/Maps/Cave.VLWK", "cave");
    EXPECT_EQ(index.resolve("./gamedata/maps/cave.vlwk"), "GameData/Maps/Cave.VLWK");
    // Outside the game folder, and missing names, stay as they are.
    dir.write("Settings.INI", "x");
    // The file does exist as "Settings.INI", so the unchanged answer shows that names outside the
    // game folder are not matched by case at all.
    EXPECT_EQ(index.resolve("./settings.ini"), "./settings.ini");
    EXPECT_EQ(index.resolve("./gamedata/none.bin"), "./gamedata/none.bin");
    // A ".." component is not folded away: the path comes back as given, although it would lead to
    // a file the index knows.
    EXPECT_EQ(index.resolve("gamedata/maps/../maps/town.vlwk"), "gamedata/maps/../maps/town.vlwk");
}

TEST(DeferredFreeList, BufferAddedBeforeAFlipSurvivesItAndGoesAtTheNext)
{
    DeferredFreeList list;
    // The list takes over the block; the test never frees it. The null added next is not counted.
    list.add(jn::memory::alloc(32, 16));
    list.add(nullptr);
    EXPECT_EQ(list.queued(), 1u);
    list.flip();
    EXPECT_EQ(list.queued(), 1u);
    // Added after the first flip, so it is one flip younger than the first block. The second flip
    // frees the first block and keeps this one, and the third empties the list.
    list.add(jn::memory::alloc(32, 16));
    list.flip();
    EXPECT_EQ(list.queued(), 1u) << "the first is freed, the second waits a frame";
    list.flip();
    EXPECT_EQ(list.queued(), 0u);
    // What is left at destruction is freed too (the leak check would say otherwise).
    list.add(jn::memory::alloc(64, 16));
}

} // namespace
