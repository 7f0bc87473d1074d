/*
 * Drives the game data functions from Lua: flags, the save request, the saved place and the flags
 * that change with the area. A script only posts a save or delete; processSaveRequest carries it
 * out step by step between script frames, and the script polls until a confirmation takes the
 * result. The tests therefore either step the request through the frame callback or call
 * processSaveRequest themselves. What was saved is checked on disk, byte for byte, against an
 * image built from the game data in memory.
 */
#include "ScriptApiRows.h"
#include "ScriptMapList.h"

#include "Core/Random/CRandom.h"
#include "Host/host/AtomicFile.h"
#include "framework/GameData/CGameData.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

using namespace scriptapitest;

namespace {

// A file that does not exist reads as an empty vector, which no expected image equals, so the
// callers need no check of their own.
std::vector<u8> readSaveFile()
{
    std::ifstream in(CGameData::kSavePath, std::ios::binary);
    return std::vector<u8>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Built from the game data as it stands at the call, so compare before anything that is saved
// changes again.
std::vector<u8> expectedFile()
{
    std::vector<u8> image = g_gameData->buildImage();
    invertSaveImage(image.data());
    return image;
}

// Posts the request, then polls for its end once a frame as scripts do, the
// game data stepping its request between frames as the play state does.
// Reports the frames waited, a second confirmation and the result.
constexpr const char* kPollToEnd =
    "local frames = 0\n"
    "while VwGameDataSaveLoadConfirm() == 0 do frames = frames + 1 Yield() end\n"
    "TestReport(frames, VwGameDataSaveLoadConfirm(), VwGameDataGetSaveLoadResult())";

// groupSource is handed over as a plain function pointer and can capture nothing, so a test passes
// its choice through this variable. It keeps its value from test to test: set it before relying on
// it.
i32 fixedGroup = 2;
i32 groupSource() { return fixedGroup; }

constexpr i32 kTown = 1000;
constexpr i32 kOldTown = 1001;
constexpr i32 kCave = 1002;
constexpr i32 kUnlisted = 1009;

// The script world in a folder of its own, with the map list of three areas
// and a map manager whose current map the rows choose.
class GameDataFunctions : public ::testing::Test {
protected:
    // The source is a global and would otherwise still answer in the tests that follow.
    void TearDown() override { g_playerVariantSource = nullptr; }

    // Chunks that wait for a request to end must run through here. With a plain world.run nothing
    // steps the request, and the polling loop would not see its end.
    const std::vector<Report>& runSaving(const std::string& lua)
    {
        return world.run(lua, 10, [](int) { g_gameData->processSaveRequest(); });
    }

    // A save carried out at once, for rows that need a file in place.
    void saveNow()
    {
        world.run("VwGameDataSave()");
        // The first step writes the file and the second checks it. The request is left finished
        // but not confirmed, and a test may post the next one on top of it.
        g_gameData->processSaveRequest();
        g_gameData->processSaveRequest();
        ASSERT_EQ(g_gameData->request, CGameData::kFinished);
    }

    // Declared before the world, so the folder is there when the world is built and goes only
    // after the world is gone.
    vwtest::TempDir dir{true};
    ScriptApiHarness world;
    ScriptMapList maps{{{kTown, "town"}, {kOldTown, "oldtown"}, {kCave, "cave"}}};
    CMapMgr& mapMgr = maps.mapMgr;
};

} // namespace

TEST_F(GameDataFunctions, FlagsTakeTheValueFirstAndOnlyIdsOfTheStore)
{
    CFlagBlock& flags = *g_gameData->flags;
    // These bytes are written past the setter to show that reading returns the byte as it is, 9
    // and 5, whereas the setter stores only 0 or 1.
    flags.bytes()[7] = 9;
    flags.bytes()[10] = 5;
    const std::vector<Report>& reports = world.run(
        "VwGameDataSetFlag(1, 44999) VwGameDataSetFlag(1, 45000) VwGameDataSetFlag(1, -1)\n"
        "VwGameDataSetFlag(0.25, 100) VwGameDataSetFlag(1, 101) VwGameDataSetFlag(-3, 101)"
        " VwGameDataSetFlag(1, 102) VwGameDataSetFlag(0, 102) VwGameDataSetFlag(1, 103) VwGameDataSetFlag(nil, 103)\n"
        "VwGameDataSetFlag(10, 1)\n"
        "TestReport(VwGameDataGetFlag(44999), VwGameDataGetFlag(45000), VwGameDataGetFlag(-1), VwGameDataGetFlag(7),"
        " VwGameDataGetFlag(100), VwGameDataGetFlag(101), VwGameDataGetFlag(102), VwGameDataGetFlag(103),"
        " VwGameDataGetFlag(1), VwGameDataGetFlag(10), VwGameDataGetFlag('7'), VwGameDataGetFlag(3e9))");
    ASSERT_EQ(reports.size(), 1u);
    // Any value above 0 sets the flag: 0.25 and 10 both read back as 1. Values of -3, 0 and nil
    // clear it. Ids -1, 45000 and 3e9 lie outside the store and read 0, and the string '7' is
    // taken as the number 7.
    expectReport(reports[0],
                 {num(1), num(0), num(0), num(9), num(1), num(0), num(0), num(0), num(1), num(5), num(9), num(0)});
    // An id outside the store must be dropped, not moved to the nearest flag: -1 has not ended up
    // on flag 0.
    EXPECT_EQ(flags.get(0), 0);
}

TEST_F(GameDataFunctions, SectionsSetTheIdsOfTheStoreInTheirRange)
{
    CFlagBlock& flags = *g_gameData->flags;
    // The arguments are value, first and last id, both ends included. 44998 to 45003 is cut to the
    // two flags that exist, -3 to 1 becomes 0 and 1, and 5 to 4 is empty and sets nothing. The
    // value 0.5 counts as set.
    world.run("VwGameDataSectionSetFlag(1, 44998, 45003) VwGameDataSectionSetFlag(1, 5, 4)"
              " VwGameDataSectionSetFlag(0.5, -3, 1)");
    EXPECT_EQ(flags.get(44997), 0);
    EXPECT_EQ(flags.get(44998), 1);
    EXPECT_EQ(flags.get(44999), 1);
    EXPECT_EQ(flags.get(4), 0);
    EXPECT_EQ(flags.get(5), 0);
    EXPECT_EQ(flags.get(0), 1);
    EXPECT_EQ(flags.get(1), 1);
    EXPECT_EQ(flags.get(2), 0);

    // The whole 32-bit range is the whole store, set and cleared at once.
    world.run("VwGameDataSectionSetFlag(1, -2^31, 2^31 - 1)");
    for (i32 f : {0, 20000, 44999})
        EXPECT_EQ(flags.get(f), 1) << f;
    world.run("VwGameDataSectionSetFlag(-1, -2^31, 2^31 - 1)");
    for (i32 f : {0, 20000, 44999})
        EXPECT_EQ(flags.get(f), 0) << f;
}

TEST_F(GameDataFunctions, ControlTypeIsTheProtagonistPlayed)
{
    // No source is installed yet, and the answer is then 2.
    const std::vector<Report>& none = world.run("TestReport(VwGameDataGetControlType())");
    ASSERT_EQ(none.size(), 1u);
    expectReport(none[0], {num(2)});
    g_playerVariantSource = &groupSource;
    for (i32 group : {1, 2}) {
        fixedGroup = group;
        const std::vector<Report>& reports = world.run("TestReport(VwGameDataGetControlType(5))");
        ASSERT_EQ(reports.size(), 1u);
        expectReport(reports[0], {num(group)});
    }
}

TEST_F(GameDataFunctions, ASaveIsConfirmedOnceAfterItsCheckFrameAndWritesTheImage)
{
    // 39999 is the last flag that goes into the file, so the comparison reaches the end of the
    // saved flags.
    g_gameData->flags->set(39999, 1);
    const std::vector<Report>& reports = runSaving(std::string("VwGameDataSave()\n") + kPollToEnd);
    ASSERT_TRUE(world.finished());
    ASSERT_EQ(reports.size(), 1u);
    // Frame 1 writes, frame 2 checks: the script sees the end on its third frame.
    expectReport(reports[0], {num(2), num(0), num(1)});
    // The confirmation that ended the polling loop also put the request back to idle, which is why
    // the second one in the report is 0.
    EXPECT_EQ(g_gameData->request, CGameData::kIdle);
    EXPECT_EQ(readSaveFile(), expectedFile());
    EXPECT_EQ(g_gameData->exists, 1);
}

// The same save as a character's update script in whole frames: the in-game
// scene's play step, not the row, carries the request out.
TEST(GameDataInPlay, ASaveRequestedByACharacterIsCarriedOutByThePlayStep)
{
    ScriptApiWorld world;
    world.putMainPlayer();
    g_gameData->flags->set(39999, 1);
    const std::vector<Report>& reports = world.runAsCharacter(std::string("VwGameDataSave()\n") + kPollToEnd, 10);
    ASSERT_TRUE(world.finished());
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(2), num(0), num(1)});
    EXPECT_EQ(g_gameData->request, CGameData::kIdle);
    EXPECT_EQ(readSaveFile(), expectedFile());
}

TEST_F(GameDataFunctions, AFailedWriteReadsAsFailureAndKeepsTheOldFile)
{
    saveNow();
    const std::vector<u8> old = readSaveFile();
    ASSERT_EQ(old.size(), CGameData::kSaveSize);

    // Changes the state after the first save, so that a write that went through after all would
    // leave a file different from the old one.
    g_gameData->flags->set(12, 1);
    host::test::failNextAtomicWrites(1);
    const std::vector<Report>& reports = runSaving(std::string("VwGameDataSave()\n") + kPollToEnd);
    ASSERT_EQ(reports.size(), 1u);
    // A failed write takes as many frames as a good one; only the result tells them apart, 7 in
    // place of 1.
    expectReport(reports[0], {num(2), num(0), num(7)});
    EXPECT_EQ(readSaveFile(), old);
}

TEST_F(GameDataFunctions, ASecondSaveDuringTheCheckWritesTheLaterStateWhole)
{
    // The second save comes after the first has written and before its check.
    const std::vector<Report>& reports = runSaving(
        std::string("VwGameDataSetFlag(1, 3) VwGameDataSave() Yield()\n"
                    "VwGameDataSetFlag(1, 4) VwGameDataSave()\n")
        + kPollToEnd);
    ASSERT_EQ(reports.size(), 1u);
    // The polling starts after the Yield. If the second save had merely joined the first, only the
    // check would be left and the count would be 1; 2 shows that it began again with a write.
    expectReport(reports[0], {num(2), num(0), num(1)});
    EXPECT_EQ(g_gameData->flags->get(4), 1);
    EXPECT_EQ(readSaveFile(), expectedFile());
}

TEST_F(GameDataFunctions, ADeleteRemovesTheFileAndReadsAsFailure)
{
    saveNow();
    ASSERT_TRUE(std::filesystem::exists(CGameData::kSavePath));
    const std::vector<Report>& reports = runSaving(std::string("VwGameDataDelete()\n") + kPollToEnd);
    ASSERT_EQ(reports.size(), 1u);
    // A delete has no check step, so it ends a frame sooner than a save. Its result is the 7 that
    // a failed write gives.
    expectReport(reports[0], {num(1), num(0), num(7)});
    EXPECT_FALSE(std::filesystem::exists(CGameData::kSavePath));
    EXPECT_EQ(g_gameData->exists, 0);
}

TEST_F(GameDataFunctions, FlagsPastTheSavedOnesLiveThroughALoad)
{
    world.run("VwGameDataSetFlag(1, 39999) VwGameDataSetFlag(1, 40000)");
    saveNow();
    // Each flag is now the opposite of what it was when saved. After the load 39999 is back at 1
    // from the file, while 40000 stays 0 and 44999 stays 1, since neither is in it.
    world.run("VwGameDataSetFlag(0, 39999) VwGameDataSetFlag(0, 40000) VwGameDataSetFlag(1, 44999)");
    g_gameData->request = CGameData::kLoad;
    g_gameData->processSaveRequest();
    const std::vector<Report>& reports =
        world.run("TestReport(VwGameDataSaveLoadConfirm(), VwGameDataGetSaveLoadResult(), VwGameDataGetFlag(39999),"
                  " VwGameDataGetFlag(40000), VwGameDataGetFlag(44999))");
    ASSERT_EQ(reports.size(), 1u);
    expectReport(reports[0], {num(1), num(1), num(1), num(0), num(1)});
}

TEST_F(GameDataFunctions, SystemFunctionsAndNoGameData)
{
    const std::vector<Report>& reports =
        world.run("TestReport(VwGameDataSystemMessageConfirm(0, 'x'), VwGameDataDispNoSpaceMessage(1, 2),"
                  " VwGameDataSaveLoadConfirm(), VwGameDataGetSaveLoadResult())");
    ASSERT_EQ(reports.size(), 1u);
    // The do-nothing function leaves no value: Lua fills its place with nil.
    expectReport(reports[0], {num(1), nil(), num(0), num(7)});

    delete g_gameData;
    g_gameData = nullptr;
    // Without game data the setters and requests do nothing, and the queries answer as they do
    // when nothing was ever saved: 0, 0 and 7.
    const std::vector<Report>& without =
        world.run("VwGameDataSetFlag(1, 1) VwGameDataSectionSetFlag(1, 0, 9) VwGameDataSave() VwGameDataDelete()\n"
                  "TestReport(VwGameDataGetFlag(1), VwGameDataSaveLoadConfirm(), VwGameDataGetSaveLoadResult())");
    ASSERT_EQ(without.size(), 1u);
    expectReport(without[0], {num(0), num(0), num(7)});
}

TEST_F(GameDataFunctions, MovingBetweenAreasClearsTheirFlagsAndDrawsTheTownsChoiceOutsideIt)
{
    struct Case {
        i32 map;
        bool inTown;
        bool inOldTown;
    };
    // An area that is not in the list is treated like the cave: it is neither of the two towns, so
    // both groups of flags are cleared.
    for (const Case c : {Case{kTown, true, false}, Case{kOldTown, false, true}, Case{kCave, false, false},
                         Case{kUnlisted, false, false}}) {
        SCOPED_TRACE(c.map);
        mapMgr.mapId = c.map;
        CFlagBlock& flags = *g_gameData->flags;
        for (i32 f : {20017, 20018, 20080, 20081, 20082, 20115, 20118, 20151, 20176})
            flags.set(f, 1);
        // The neighbour of flag 20151, which is cleared in each area, gets a value the setter
        // could not store. It must come through untouched.
        flags.bytes()[20152] = 2;
        g_random.seed(5);
        CRandom twin(5);
        world.run("VwGameDataCheakFlagMoveMap(1)");
        if (c.inTown) {
            for (i32 f : {20017, 20018, 20080, 20081, 20082})
                EXPECT_EQ(flags.get(f), 1) << f;
        } else {
            // Outside the town exactly one of 20080, 20081 and 20082 is left set, picked by the
            // draw, and 20017 and 20018 are cleared.
            const i32 chosen = 20080 + i32((twin.random() / 1431655765u) % 3u);
            for (i32 f : {20017, 20018, 20080, 20081, 20082})
                EXPECT_EQ(flags.get(f), f == chosen ? 1 : 0) << f;
        }
        EXPECT_EQ(g_random.random(), twin.random()) << "one value drawn outside the town, none in it";
        EXPECT_EQ(flags.get(20115), c.inOldTown ? 1 : 0);
        EXPECT_EQ(flags.get(20118), c.inOldTown ? 1 : 0);
        EXPECT_EQ(flags.get(20151), 0);
        EXPECT_EQ(flags.get(20176), 0);
        EXPECT_EQ(flags.get(20152), 2);
    }
}

TEST_F(GameDataFunctions, SavingAPlaceStoresANameThatLoadsBackOrTheCurrentAreas)
{
    CGameSoundMgr& sound = *g_gameSoundMgr;
    sound.envSoundId = 77;
    g_playerVariantSource = &groupSource;
    fixedGroup = 1;
    mapMgr.mapId = kCave;
    struct Case {
        std::string args;
        const char* stored;
    };
    // A name may have 31 characters, as the coordinates start at byte 32 of the block; with 32 it
    // is refused. The string is a variable of its own because a Case keeps only a pointer to its
    // characters.
    const std::string longest(31, 'q');
    // Empty, nil, too long and path-like names fall back on the name of the current area. A name
    // that is merely unknown, such as 'a b', is stored as given, and the number 12 becomes the
    // text "12".
    for (const Case& c : {Case{"'', 10.9, -3.7, 8432", "cave"}, Case{"nil, 10.9, -3.7, 8432", "cave"},
                          Case{"'../x', 10.9, -3.7, 8432", "cave"}, Case{"'/abs', 10.9, -3.7, 8432", "cave"},
                          Case{"'" + std::string(32, 'q') + "', 10.9, -3.7, 8432", "cave"},
                          Case{"'" + longest + "', 10.9, -3.7, 8432", longest.c_str()},
                          Case{"'town', 10.9, -3.7, 8432", "town"}, Case{"'a b', 10.9, -3.7, 8432", "a b"},
                          Case{"12, 10.9, -3.7, 8432", "12"}}) {
        SCOPED_TRACE(c.args);
        g_gameData->location->reset();
        world.run("VwGameDataSavePlace(" + c.args + ")");
        CLocationBlock expected;
        expected.reset();
        ASSERT_TRUE(expected.setName(c.stored));
        // Coordinates are cut towards zero: 10.9 becomes 10 and -3.7 becomes -3, not -4.
        expected.setPlace(10.0f, -3.0f, 8432);
        EXPECT_EQ(std::memcmp(g_gameData->location->bytes(), expected.bytes(), 48), 0) << g_gameData->location->name();
        EXPECT_EQ(g_gameData->placeState->value(1), 1u);
        EXPECT_EQ(g_gameData->placeState->value(2), 77u);
    }

    // Where no name will do, the saved place stays; the player's state is still taken.
    mapMgr.mapId = kUnlisted;
    fixedGroup = 2;
    sound.envSoundId = -1;
    g_gameData->location->reset();
    g_gameData->location->setPlace(5.0f, 6.0f, 7);
    g_gameData->placeState->setValue(0, 3);
    // The block holds coordinates of its own at this point, so clearing it would show as plainly
    // as overwriting it.
    std::vector<u8> before(g_gameData->location->bytes(), g_gameData->location->bytes() + 48);
    for (const char* args : {"'../x', 1, 2, 3", "'', 1, 2, 3", "nil, 1, 2, 3"}) {
        SCOPED_TRACE(args);
        world.run(std::string("VwGameDataSavePlace(") + args + ")");
        EXPECT_EQ(std::vector<u8>(g_gameData->location->bytes(), g_gameData->location->bytes() + 48), before);
        EXPECT_EQ(g_gameData->placeState->value(0), 3u); // the talisman screen's word
        EXPECT_EQ(g_gameData->placeState->value(1), 2u);
        EXPECT_EQ(g_gameData->placeState->value(2), u32(-1));
    }
}

TEST_F(GameDataFunctions, ASavedPlaceIsWrittenWithTheSaveAndLoadsBack)
{
    mapMgr.mapId = kTown;
    runSaving(std::string("VwGameDataSavePlace('', 480.5, 272, 0) VwGameDataSave()\n") + kPollToEnd);
    EXPECT_EQ(readSaveFile(), expectedFile());
    // Wipes the place in memory after the file has been compared, so that the name and x below can
    // only come from the load.
    g_gameData->resetAll();
    g_gameData->request = CGameData::kLoad;
    g_gameData->processSaveRequest();
    EXPECT_EQ(g_gameData->location->name(), "town");
    f32 x = 0.0f;
    // x lies right after the 32 bytes of the name; 480.5 was cut to 480 before it was stored.
    std::memcpy(&x, g_gameData->location->bytes() + 32, 4);
    EXPECT_EQ(x, 480.0f);
}
