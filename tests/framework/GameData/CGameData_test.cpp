/*
 * Checks the save file and the data blocks behind it. CGameData is driven as its owner would drive
 * it: a request is set, then processSaveRequest is called until the request reads kFinished. The
 * file it leaves is compared with an image built here by hand, in which the blocks lie end to end,
 * numbers are little-endian and each byte is inverted. The GameDataFiles tests cover round trips,
 * failed writes and refused files inside a temporary directory, while the SaveBlocks tests call
 * single blocks without a file.
 */
#include "framework/GameData/CGameData.h"

#include "Host/host/AtomicFile.h"
#include "Host/steam/SteamApi.h"
#include "framework/Trophy/CAchievements.h"
#include "framework/Trophy/CTrophyMgr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

// A file that cannot be opened gives an empty vector, the same as an empty file. The delete test
// relies on this.
std::vector<u8> readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Result and step are cleared first, so an outcome left by an earlier request cannot pass for this
// one. The limit of four calls stops a request that never finishes from hanging the test; a save
// needs two. A failed ASSERT here leaves only this helper, and the calling test goes on.
void runToFinish(CGameData& data, i32 req)
{
    data.result = 0;
    data.step = 0;
    data.request = req;
    for (int i = 0; i < 4 && data.request != CGameData::kFinished; ++i)
        data.processSaveRequest();
    ASSERT_EQ(data.request, CGameData::kFinished);
}

// The values sit at edges: 39,999 is the last flag in the file and 40,000 the first one outside
// it. 0x01020304 has four different bytes, so a wrong byte order would show, and -9 checks that
// the sign survives.
void fillSample(CGameData& d)
{
    d.flags->set(0, 1);
    d.flags->set(7, 1);
    d.flags->set(39999, 1);
    d.flags->set(40000, 1); // never saved
    d.items->setCount(3, 0x01020304);
    d.soundLevels->setLevel(0, 5);
    d.achievements->setMark(4, 1);
    d.achievements->setCounter(2, 77);
    d.counters->setCounter(1, -9);
    ASSERT_TRUE(d.location->setName("oldtown_2"));
    d.placeState->setValue(2, 1234);
}

// The image as the file layout describes it, built independently of the blocks.
std::vector<u8> expectedImage()
{
    std::vector<u8> img(CGameData::kSaveSize, 0);
    // Flag n is in byte n / 8, counted from the high bit down: flag 0 is 0x80 and flag 7 is 0x01
    // of byte 0. Flag 39,999 is the lowest bit of byte 4,999, and the item counts start right
    // after it at 5,000.
    img[0] = 0x80 | 0x01;       // flags 0 and 7
    img[4999] = 0x01;           // flag 39,999
    auto put32 = [&](size_t at, u32 v) {
        for (int i = 0; i < 4; ++i)
            img[at + i] = static_cast<u8>(v >> (8 * i));
    };
    put32(5000 + 3 * 4, 0x01020304);
    put32(6976, 5);
    // fillSample sets only the first sound level, so the second still has its starting value of 3.
    put32(6980, 3);
    img[6984 + 4] = 1;
    // The achievement block starts with 40 one-byte marks, and its 32-bit counters follow. Counter
    // 2 is therefore at 6984 + 40 + 8 = 7032.
    put32(6984 + 40 + 2 * 4, 77);
    put32(7072 + 4, static_cast<u32>(-9));
    const char* name = "oldtown_2";
    for (size_t i = 0; name[i]; ++i)
        img[7104 + i] = static_cast<u8>(name[i]);
    put32(7152 + 8, 1234);
    // The inversion comes last and covers the gaps as well, so unused zero bytes are 0xFF in the
    // file.
    for (u8& b : img)
        b = static_cast<u8>(~b);
    return img;
}

class GameDataFiles : public ::testing::Test {
protected:
    vwtest::TempDir dir{true};
};

} // namespace

TEST_F(GameDataFiles, SaveWritesTheInvertedImageAndLoadsItBack)
{
    CGameData data;
    fillSample(data);
    data.result = 0;
    data.step = 0;
    data.request = CGameData::kSave;
    data.processSaveRequest();
    EXPECT_EQ(data.request, CGameData::kSave) << "a save takes two calls";
    data.processSaveRequest();
    ASSERT_EQ(data.request, CGameData::kFinished);
    EXPECT_EQ(data.result, CGameData::kResultSuccess);
    EXPECT_EQ(data.exists, 1);
    EXPECT_EQ(readFile(CGameData::kSavePath), expectedImage());

    CGameData loaded;
    // This flag lies beyond the saved range and is set before the load, to show that loading does
    // not clear it.
    loaded.flags->set(40001, 1);
    runToFinish(loaded, CGameData::kLoad);
    EXPECT_EQ(loaded.result, CGameData::kResultSuccess);
    EXPECT_EQ(loaded.flags->get(0), 1);
    EXPECT_EQ(loaded.flags->get(1), 0);
    EXPECT_EQ(loaded.flags->get(7), 1);
    EXPECT_EQ(loaded.flags->get(39999), 1);
    EXPECT_EQ(loaded.flags->get(40000), 0) << "unsaved flags keep their value";
    EXPECT_EQ(loaded.flags->get(40001), 1);
    EXPECT_EQ(loaded.items->count(3), 0x01020304);
    // The file does hold mark 4 as set, so the 0 here comes from the load itself.
    EXPECT_EQ(loaded.achievements->mark(4), 0) << "marks never survive a load";
    EXPECT_EQ(loaded.achievements->counter(2), 77);
    EXPECT_EQ(loaded.counters->counter(1), -9);
    EXPECT_EQ(loaded.location->name(), "oldtown_2");
    EXPECT_EQ(loaded.placeState->value(2), 1234u);
}

TEST_F(GameDataFiles, FreshGameImageHoldsSoundLevelsAndHome)
{
    CGameData data;
    runToFinish(data, CGameData::kSave);
    std::vector<u8> file = readFile(CGameData::kSavePath);
    ASSERT_EQ(file.size(), CGameData::kSaveSize);
    // A starting level of 3 is stored as the bytes 03 00 00 00, which invert to FC FF FF FF.
    EXPECT_EQ(file[6976], 0xFC);
    EXPECT_EQ(file[6977], 0xFF);
    EXPECT_EQ(file[6980], 0xFC);
    EXPECT_EQ(file[7104], static_cast<u8>(~'h'));
    EXPECT_EQ(file[0], 0xFF);
}

TEST_F(GameDataFiles, FailedWriteKeepsTheOldSaveAndReportsFailure)
{
    CGameData data;
    fillSample(data);
    runToFinish(data, CGameData::kSave);
    std::vector<u8> before = readFile(CGameData::kSavePath);

    // Changes the data after the first save, so a second write that did get through would make the
    // file differ from the copy in before.
    data.flags->set(5, 1);
    host::test::failNextAtomicWrites(1);
    runToFinish(data, CGameData::kSave);
    EXPECT_EQ(data.result, CGameData::kResultFailure);
    EXPECT_EQ(readFile(CGameData::kSavePath), before);
}

TEST_F(GameDataFiles, KillBetweenTemporaryWriteAndRenameLeavesOldSave)
{
    CGameData data;
    fillSample(data);
    runToFinish(data, CGameData::kSave);
    std::vector<u8> before = readFile(CGameData::kSavePath);

    // The block runs in a child process. _exit ends it without running destructors, so the child
    // does not clean up the fixture's directory, and exit code 9 shows that it got past the write.
    ASSERT_EXIT(
        {
            // The temporary file is complete but the process dies before the rename.
            std::vector<u8> junk(CGameData::kSaveSize, 0x11);
            std::ofstream(std::string(CGameData::kSavePath) + ".tmp", std::ios::binary)
                .write(reinterpret_cast<const char*>(junk.data()), static_cast<std::streamsize>(junk.size()));
            _exit(9);
        },
        ::testing::ExitedWithCode(9), "");
    EXPECT_EQ(readFile(CGameData::kSavePath), before);

    CGameData loaded;
    runToFinish(loaded, CGameData::kLoad);
    EXPECT_EQ(loaded.result, CGameData::kResultSuccess);
    EXPECT_EQ(loaded.location->name(), "oldtown_2");
}

TEST_F(GameDataFiles, WrongSizedFilesAreRefusedWithoutTouchingBlocks)
{
    // Empty, far too short, one byte short and one byte long: only a file of exactly kSaveSize is
    // loaded.
    for (size_t size : {size_t(0), size_t(100), size_t(CGameData::kSaveSize - 1), size_t(CGameData::kSaveSize + 1)}) {
        SCOPED_TRACE(size);
        dir.write(CGameData::kSavePath, std::string(size, '\0'));
        CGameData data;
        data.flags->set(3, 1);
        data.exists = 1;
        runToFinish(data, CGameData::kLoad);
        EXPECT_EQ(data.result, CGameData::kResultFailure);
        EXPECT_EQ(data.exists, 0);
        EXPECT_EQ(data.flags->get(3), 1);
        // The file is all zeros, which would invert to ones. Flag 0 still being 0 shows that none
        // of it reached the blocks.
        EXPECT_EQ(data.flags->get(0), 0);
        EXPECT_EQ(data.location->name(), "home");

        // The next save keeps the damaged file aside before writing.
        runToFinish(data, CGameData::kSave);
        EXPECT_EQ(data.result, CGameData::kResultSuccess);
        EXPECT_EQ(readFile((std::string(CGameData::kSavePath) + ".bad").c_str()).size(), size);
    }
}

TEST_F(GameDataFiles, MissingFileAndDelete)
{
    CGameData data;
    runToFinish(data, CGameData::kLoad);
    EXPECT_EQ(data.result, CGameData::kResultFailure);
    EXPECT_EQ(data.exists, 0);

    runToFinish(data, CGameData::kSave);
    // A marker value that the delete must leave in place. The request is set by hand because
    // runToFinish would clear the result.
    data.result = 7;
    data.request = CGameData::kDelete;
    data.processSaveRequest();
    EXPECT_EQ(data.request, CGameData::kFinished) << "a delete takes one call";
    EXPECT_EQ(data.exists, 0);
    EXPECT_EQ(data.result, 7) << "a delete leaves the result alone";
    EXPECT_TRUE(readFile(CGameData::kSavePath).empty());
}

TEST(SaveBlocks, LocationNamesFromTheFileAreChecked)
{
    // Only what the file manager would refuse, or what does not fit, is
    // replaced; every other area name loads back and can be set.
    struct Case {
        // The bytes are built with explicit lengths, because a plain literal would stop at the
        // first zero and lose the terminator.
        std::string bytes;
        std::string expected;
    } cases[] = {
        {std::string("cave\0", 5), "cave"},
        {std::string("Town_01\0", 8), "Town_01"},
        {std::string("old-town\0", 9), "old-town"},
        {std::string("a b.2\0", 6), "a b.2"},
        {std::string(31, 'y') + '\0', std::string(31, 'y')},
        {std::string("../etc\0", 7), "home"},
        {std::string("area/../../x\0", 13), "home"},
        {std::string("/abs\0", 5), "home"},
        {std::string("a\\b\0", 4), "home"},
        {std::string(32, 'x'), "home"}, // no terminator within the name field
        {std::string("\0", 1), "home"},
    };
    for (const Case& c : cases) {
        const std::string name = c.bytes.substr(0, c.bytes.find('\0'));
        SCOPED_TRACE(name);
        u8 src[48] = {};
        // The copy stops at 32 bytes, the size of the name field, and the rest of src stays zero.
        // A name of 31 characters still has its terminator, while 32 characters fill the field and
        // leave no room for one.
        std::memcpy(src, c.bytes.data(), std::min<size_t>(c.bytes.size(), 32));
        src[40] = 0x5A; // position data loads whatever the name
        CLocationBlock block;
        block.load(100, 48, src);
        EXPECT_EQ(block.name(), c.expected);
        EXPECT_EQ(block.bytes()[40], 0x5A);
        // A name is accepted for saving exactly when it would load back.
        CLocationBlock set;
        // No row uses "home" as a valid input, so an expected "home" always means that the name
        // was refused.
        EXPECT_EQ(set.setName(name), c.expected != "home");
    }
}

TEST(SaveBlocks, ThePlaceIsWrittenAfterTheNameLittleEndian)
{
    CLocationBlock block;
    block.reset();
    std::memset(block.bytes() + 40, 0xEE, 4); // the reserved word is written too
    block.setPlace(10.0f, -3.0f, 8432);
    // 10.0f is 0x41200000, -3.0f is 0xC0400000 and 8432 is 0x20F0, each with its low byte first.
    // The four zeros between them replace the 0xEE bytes.
    const u8 expected[16] = {0x00, 0x00, 0x20, 0x41, 0x00, 0x00, 0x40, 0xC0, 0, 0, 0, 0, 0xF0, 0x20, 0x00, 0x00};
    EXPECT_EQ(std::memcmp(block.bytes() + 32, expected, 16), 0);
    EXPECT_EQ(block.name(), "home");
}

TEST(SaveBlocks, AccessorsRejectIndicesOutsideTheirBlock)
{
    CFlagBlock flags;
    flags.set(-1, 1);
    flags.set(45000, 1);
    EXPECT_EQ(flags.get(-1), 0);
    EXPECT_EQ(flags.get(45000), 0);
    flags.set(20499, 1);
    // The second protagonist's copy of a player flag lies 500 above the first one's, 20,999
    // against 20,499. Storing 2 checks that a positive value is reduced to 1.
    flags.set(20999, 2);
    EXPECT_EQ(flags.getPlayerFlag(499), 1);
    g_playerVariantSource = [] { return 1; };
    EXPECT_EQ(flags.getPlayerFlag(499), 1) << "second protagonist reads 20,999";
    EXPECT_EQ(flags.get(20999), 1) << "a positive value stores 1";
    EXPECT_EQ(flags.getPlayerFlag(30000), 0);
    // The source is a global, so it is cleared before other tests can read player flags through
    // it.
    g_playerVariantSource = nullptr;

    CItemBlock items;
    EXPECT_FALSE(items.setCount(-1, 5));
    EXPECT_FALSE(items.setCount(CItemBlock::kCounts, 5));
    EXPECT_TRUE(items.setCount(CItemBlock::kCounts - 1, 5));
    EXPECT_EQ(items.count(CItemBlock::kCounts - 1), 5);
}

TEST(SaveBlocks, UnlockOnceAsksOncePerLoadAndOnlyForRealAchievements)
{
    host::test::steamReset();
    vwtest::TempDir dir(true);
    CTrophyMgr* mgr = createOverlayWatcher();
    // The stats arrive through a callback, so the callbacks must run before the manager can report
    // them as received.
    steam::SteamAPI_RunCallbacks(); // stats arrive
    ASSERT_TRUE(mgr->achievements->statsReceived());

    CTrophyBlock block;
    u8 before[88];
    std::memcpy(before, block.bytes(), 88);
    // Index 33 would still fit among the 40 mark bytes, yet it is no real achievement, so nothing
    // may be written for it.
    block.unlockOnce(33);
    block.unlockOnce(-1);
    EXPECT_EQ(std::memcmp(before, block.bytes(), 88), 0) << "no byte outside the marks may change";

    block.unlockOnce(20);
    EXPECT_EQ(block.mark(20), 1);
    bool achieved = false;
    steam::SteamUserStats()->GetAchievement("TROPHY_TAKING_DOG", &achieved);
    EXPECT_TRUE(achieved);

    u8 image[88] = {};
    block.load(100, 88, image);
    EXPECT_EQ(block.mark(20), 0);

    // The achievements are reached through mgr, so they are deleted before it. The global is then
    // cleared so that it does not point at freed memory.
    delete mgr->achievements;
    delete mgr;
    g_trophyMgr = nullptr;
}
