// Minimap exploration: the cells of the two grids, reading cells back by
// their combined index, and when walking marks a cell.
#include "../support/WorldTest.h"

#include "framework/GameData/SaveBlocks.h"
#include "world/Map/Minimap.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace worldtest;

namespace {

// Checks how positions become cells, how cells become flags, and when a walk sets them. Each of
// the two grids has 64 by 64 cells, kept as 4096 consecutive flags in the save data, from 25000
// for map 1000 and from 31000 for map 1006. The map manager's mapId picks the grid for each call,
// so a test must set it before it asks or marks.
class Minimap : public WorldTest {
protected:
    static CFlagBlock& flags() { return *g_gameData->flags; }
    // Counts the set flags of one whole grid, given its first flag, so a mark in a wrong cell is
    // noticed too.
    static int marked(i32 first)
    {
        int n = 0;
        for (i32 f = first; f < first + 4096; ++f)
            n += flags().get(f) != 0;
        return n;
    }
};

TEST_F(Minimap, PositionsFallInTheCellsOfTheCurrentGridWithTheEdgesOutside)
{
    struct Case {
        i32 mapId;
        bool vertical;
        f32 v;
        i32 cell;
    };
    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    // Cells are 614 wide on map 1000 and 512 on map 1006: 35995 + 614 = 36609 starts cell 1, and
    // 2048 + 512 = 2560 does the same on the other grid. Both outer edges are outside and give -1,
    // as does a NaN. Map 1002 uses the grid of map 1000.
    const Case cases[] = {
        {1000, false, 35995.0f, -1}, {1000, false, 35995.5f, 0}, {1000, false, 36608.9f, 0},
        {1000, false, 36609.0f, 1}, {1000, false, 75290.5f, 63}, {1000, false, 75291.0f, -1},
        {1000, false, -1e30f, -1}, {1000, false, nan, -1}, {1000, true, 3766.0f, -1}, {1000, true, 3766.5f, 0},
        {1000, true, 43061.9f, 63}, {1000, true, 43062.0f, -1}, {1002, false, 35995.5f, 0},
        {1006, false, 2048.0f, -1}, {1006, false, 2048.5f, 0}, {1006, false, 2560.0f, 1},
        {1006, false, 34815.9f, 63}, {1006, false, 34816.0f, -1}, {1006, false, 35995.5f, -1},
        {1006, true, 22528.0f, -1}, {1006, true, 22528.5f, 0}, {1006, true, 55295.9f, 63},
        {1006, true, 55296.0f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mapId << (c.vertical ? " y " : " x ") << c.v);
        g_mapMgr->mapId = c.mapId;
        EXPECT_EQ(c.vertical ? getMinimapCellY(c.v) : getMinimapCellX(c.v), c.cell);
    }
    // The cases above end on map 1006, so the grid has to be chosen again.
    g_mapMgr->mapId = 1000;
    EXPECT_TRUE(isInMinimapArea(35995.5f, 3766.5f));
    EXPECT_FALSE(isInMinimapArea(35995.5f, 3766.0f));
    EXPECT_FALSE(isInMinimapArea(35995.0f, 3766.5f));
}

TEST_F(Minimap, CellsAreReadByTheirCombinedIndexOnly)
{
    struct Case {
        i32 cx, cy;
        bool visited;
    };
    const i32 big = std::numeric_limits<i32>::max(), small = std::numeric_limits<i32>::min();
    // Only the index cy * 64 + cx is checked, not each coordinate: (64, 0) reads cell (0, 1), and
    // (-1, 1) gives 63 and reads cell (63, 0). An index below 0 or from 4096 on is unvisited, as
    // with (0, 64). The extreme values would overflow 32 bits in that sum and must also come out
    // as unvisited.
    const Case cases[] = {{0, 1, true}, {64, 0, true}, {63, 0, true}, {-1, 1, true}, {0, 0, false},
        {0, 64, false}, {-1, 0, false}, {4095, 0, true}, {63, 63, true}, {big, big, false}, {small, 0, false},
        {0, small, false}, {big, 0, false}};
    for (const auto& [mapId, first] : {std::pair{1000, 25000}, std::pair{1006, 31000}}) {
        // Clears the other grid's flags, so a read from the wrong range cannot succeed by chance.
        flags().reset();
        flags().set(first + 64, 1); // cell (0, 1)
        flags().set(first + 63, 1); // cell (63, 0)
        flags().set(first + 4095, 1); // cell (63, 63)
        g_mapMgr->mapId = mapId;
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << mapId << " (" << c.cx << ", " << c.cy << ")");
            EXPECT_EQ(isMinimapCellVisited(c.cx, c.cy), c.visited);
        }
    }
}

TEST_F(Minimap, WalkingMarksTheCellsFlagOnlyForTheSecondProtagonistAfterFlag10300)
{
    struct Corner {
        i32 mapId;
        f32 x, y;
        i32 flag;
    };
    // The first and last cell of each grid: the last is 63 * 64 + 63 = 4095 flags after the first,
    // so 29095 and 35095.
    const Corner corners[] = {{1000, 35995.5f, 3766.5f, 25000}, {1000, 75290.5f, 43061.5f, 29095},
        {1006, 2048.5f, 22528.5f, 31000}, {1006, 34815.5f, 55295.5f, 35095}};

    g_charMgr->playerGroup = 2;
    for (const Corner& c : corners) {
        g_mapMgr->mapId = c.mapId;
        markMinimapCellVisited(c.x, c.y);
    }
    EXPECT_EQ(marked(25000) + marked(31000), 0) << "before flag 10300";

    // Flag 10300 lies outside both grids' ranges, so it does not disturb the counts of marked
    // cells.
    flags().set(10300, 1);
    g_charMgr->playerGroup = 1;
    for (const Corner& c : corners) {
        g_mapMgr->mapId = c.mapId;
        markMinimapCellVisited(c.x, c.y);
    }
    EXPECT_EQ(marked(25000) + marked(31000), 0) << "first protagonist";

    g_charMgr->playerGroup = 2;
    for (const Corner& c : corners) {
        SCOPED_TRACE(c.flag);
        g_mapMgr->mapId = c.mapId;
        markMinimapCellVisited(c.x, c.y);
        EXPECT_EQ(flags().get(c.flag), 1);
        markMinimapCellVisited(35995.0f, 3766.5f); // an edge: nothing
    }
    // Two corners were walked on each map, so any third mark would come from the edge position.
    EXPECT_EQ(marked(25000), 2);
    EXPECT_EQ(marked(31000), 2);
    // Each grid kept its cells while the other was current.
    g_mapMgr->mapId = 1000;
    EXPECT_TRUE(isMinimapCellVisited(0, 0));
    EXPECT_TRUE(isMinimapCellVisited(63, 63));

    // The frame pass marks the cell under the main player; group 1 keeps
    // what was marked.
    auto player = putMainPlayer();
    // (36700 - 35995) / 614 is 1.15, so the player stands in column 1, and y 3766.5 is row 0.
    player->x = 36700.0f;
    player->y = 3766.5f;
    g_charMgr->update();
    EXPECT_TRUE(isMinimapCellVisited(1, 0));
    g_charMgr->playerGroup = 1;
    // This is column 2, since 1405 / 614 is 2.29. With group 1 the update must leave it unmarked.
    player->x = 37400.0f;
    g_charMgr->update();
    EXPECT_FALSE(isMinimapCellVisited(2, 0));
    EXPECT_TRUE(isMinimapCellVisited(1, 0));
}

} // namespace
