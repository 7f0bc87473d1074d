// The map tables through the real resource manager: loading, lookups by
// key, names, and the map id of an area file.
#include "framework/Resource/ResourceTestWorld.h"

#include "world/Map/CMapListDataBase.h"
#include "world/Map/CMapScrollXDataBase.h"
#include "world/Map/CMapScrollYDataBase.h"
#include "world/Map/MapListRecord.h"
#include "world/Map/MapScrollRecord.h"
#include "world/Map/MapTableRelease.h"
#include "world/Map/MapTables.h"
#include "writers/MapTableWriter.h"

namespace {

// Writes generated table files, loads them through the resource manager and queries them with the
// lookup functions. Loading is spread over steps, so a test must write the file, start the load
// and step until it has finished or failed before it asks anything. The tables hang on globals
// shared by all tests, which is why every test ends by releasing them.
class MapTables : public restest::ResourceWorld {
protected:
    void TearDown() override
    {
        // The references must be dropped before the base class tears down its world, because
        // purging the tables is the resource manager's work.
        maptest::releaseMapTables();
        ResourceWorld::TearDown();
    }

    void loadList(const std::vector<u8>& bytes)
    {
        writeData("MapListDataBase.dat", bytes);
        loadMapListDataBase();
        // Failure ends the wait as well, so a bad file shows at once in the next check instead of
        // using up all the steps.
        ASSERT_TRUE(stepUntil([] { return mapListDataBaseLoaded() || mapListDataBaseFailed(); }));
        ASSERT_TRUE(mapListDataBaseLoaded());
    }

    static tools::MapListEntry entry(u32 id, const std::string& name)
    {
        tools::MapListEntry e;
        e.id = id;
        e.name = name;
        return e;
    }
};

TEST_F(MapTables, FindsTheMapIdOfAnAreaFileByItsNameFirstRecordFirst)
{
    // A name of 31 characters is the longest that is found; one of 32 gives 0.
    const std::string longest(31, 'n');
    // The name town appears under 1000 and 1005, and the lookup must return 1000, the earlier
    // record.
    loadList(tools::writeMapList({entry(1000, "town"), entry(1002, "home"), entry(1005, "town"),
        entry(1006, longest), entry(1007, "train")}));
    struct Case {
        const char* file;
        i32 id;
    };
    const std::string longestFile = longest + ".vlwk";
    const std::string tooLong = std::string(32, 'n') + ".vlwk";
    // The extension is required and case matters. A missing name, an empty one, a bare extension
    // and a null pointer all give 0, the answer for no map.
    for (const Case& c : {Case{"town.vlwk", 1000}, Case{"home.vlwk", 1002}, Case{"train.vlwk", 1007},
             Case{longestFile.c_str(), 1006}, Case{tooLong.c_str(), 0}, Case{"cave.vlwk", 0}, Case{"town", 0},
             Case{".vlwk", 0}, Case{"", 0}, Case{"TOWN.vlwk", 0}, Case{nullptr, 0}})
        EXPECT_EQ(findMapIdByFile(c.file), c.id) << (c.file ? c.file : "null");

    const MapListRecord* home = findMapListRecord(1002);
    ASSERT_NE(home, nullptr);
    EXPECT_STREQ(mapListName(home), "home");
    // Key 1001 lies between two stored keys, so a lookup that settled for the nearest record would
    // show here.
    EXPECT_EQ(findMapListRecord(1001), nullptr);
}

TEST_F(MapTables, NamesOutsideTheDataOrWithoutTheirEndNeverMatch)
{
    std::vector<u8> bytes = tools::writeMapList({entry(1, "aaaa"), entry(2, "town"), entry(3, "home")});
    // Record 0 points far past the data; the last name loses its terminator.
    const u32 far = 0x7FFFFFF0u;
    for (int i = 0; i < 4; ++i)
        bytes[4 + 8 + i] = u8(far >> (8 * i));
    // The last byte of the file is the terminator of home, so without it that name runs to the end
    // of the data.
    bytes.pop_back();
    loadList(bytes);
    EXPECT_EQ(mapListName(findMapListRecord(1)), nullptr);
    EXPECT_EQ(mapListName(findMapListRecord(3)), nullptr);
    EXPECT_EQ(findMapIdByFile("home.vlwk"), 0);
    // The broken record before this one is skipped and does not end the search.
    EXPECT_EQ(findMapIdByFile("town.vlwk"), 2);
}

TEST_F(MapTables, OnlyTheLowHalfOfTheFirstWordCountsRecords)
{
    std::vector<u8> bytes = tools::writeMapList({entry(10, "a"), entry(20, "b"), entry(30, "c")});
    // Byte 2 belongs to the upper half of the little-endian word. Read whole, the word would claim
    // 65539 records; its low half still says 3.
    bytes[2] = 1; // first word 0x00010003
    loadList(bytes);
    EXPECT_EQ(findMapIdByFile("c.vlwk"), 30);
}

TEST_F(MapTables, TheScrollTablesAnswerByKeyAndNothingAnswersBeforeLoading)
{
    EXPECT_EQ(findMapIdByFile("town.vlwk"), 0);
    EXPECT_EQ(findMapScrollXRecord(1007), nullptr);
    EXPECT_EQ(mapListName(nullptr), nullptr);

    tools::MapScrollEntry e;
    e.id = 1007;
    // One entry feeds both files: the factor is read back from the X table, the speed and the
    // shift from the Y table.
    e.factor[8] = 0.5f;
    e.speed[1] = -2.0f;
    e.yShift[4] = 1;
    writeData("MapScrollX.dat", tools::writeMapScrollX({e}));
    writeData("MapScrollY.dat", tools::writeMapScrollY({e}));
    loadMapScrollXDataBase();
    loadMapScrollYDataBase();
    ASSERT_TRUE(stepUntil([] { return mapScrollXDataBaseLoaded() && mapScrollYDataBaseLoaded(); }));
    const MapScrollXRecord* x = findMapScrollXRecord(1007);
    const MapScrollYRecord* y = findMapScrollYRecord(1007);
    ASSERT_TRUE(x && y);
    EXPECT_EQ(x->factor(8), 0.5f);
    EXPECT_EQ(y->speed(1), -2.0f);
    EXPECT_EQ(y->yShift(4), 1);
    EXPECT_EQ(findMapScrollYRecord(1000), nullptr);

    // A missing list fails and answers nothing.
    loadMapListDataBase();
    // This test never wrote MapListDataBase.dat, so the load can only fail.
    ASSERT_TRUE(stepUntil([] { return mapListDataBaseFailed(); }));
    EXPECT_FALSE(mapListDataBaseLoaded());
    EXPECT_EQ(findMapListRecord(1007), nullptr);
}

TEST_F(MapTables, ReloadingDropsTheOldTablesReference)
{
    loadList(tools::writeMapList({entry(1000, "town")}));
    CMapListDataBase* first = g_mapListDB;
    const i32 refs = first->refs;
    loadMapListDataBase();
    // The global is replaced as soon as the load is requested, with no resource step in between,
    // so the old table can still be read through first.
    EXPECT_EQ(first->refs, refs - 1);
    EXPECT_NE(g_mapListDB, first);
}

} // namespace
