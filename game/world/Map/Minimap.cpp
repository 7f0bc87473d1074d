/*
 * Turns a position into a cell and a cell into a game flag, on the grid that the current map id
 * selects; without a map manager the main grid serves. Marking and reading use the same index, row
 * x 64 + column, added to the grid's first flag, so what one sets the other finds.
 */
#include "world/Map/Minimap.h"

#include "framework/GameData/CGameData.h"
#include "framework/GameData/SaveBlocks.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMapMgr.h"
#include "world/Map/GameFlag.h"

namespace {

struct MinimapGrid {
    i32 left, right, top, bottom;
    i32 cellSize;
    i32 firstFlag;
};

constexpr i32 kCellsPerRow = 64;
constexpr i32 kCells = kCellsPerRow * kCellsPerRow;
constexpr i32 kLastFlag = CFlagBlock::kFlagCount - 1;
constexpr i32 kOwnGridMap = 1006;
constexpr i32 kFirstProtagonist = 1;
constexpr i32 kMarkingFlag = 10300;
// The cell size times 64 spans the rectangle: 75291 - 35995 = 39296 = 64 x 614. The flags run from
// 25000 to 29095 here and from 31000 to 35095 for the other grid, so the two do not overlap.
constexpr MinimapGrid kMainGrid{35995, 75291, 3766, 43062, 614, 25000};
constexpr MinimapGrid kOwnGrid{2048, 34816, 22528, 55296, 512, 31000};

const MinimapGrid& currentGrid() { return g_mapMgr && g_mapMgr->mapId == kOwnGridMap ? kOwnGrid : kMainGrid; }

i32 cellOf(f32 v, i32 low, i32 high, i32 cellSize)
{
    // Written as a negated test so that a NaN is outside too. x = 36700 on the main grid gives 705
    // / 614 = column 1.
    if (!(f32(low) < v && v < f32(high)))
        return -1;
    return (i32(v) - low) / cellSize;
}

} // namespace

i32 getMinimapCellX(f32 x)
{
    const MinimapGrid& g = currentGrid();
    return cellOf(x, g.left, g.right, g.cellSize);
}

i32 getMinimapCellY(f32 y)
{
    const MinimapGrid& g = currentGrid();
    return cellOf(y, g.top, g.bottom, g.cellSize);
}

bool isInMinimapArea(f32 x, f32 y) { return getMinimapCellX(x) != -1 && getMinimapCellY(y) != -1; }

bool isMinimapCellVisited(i32 cx, i32 cy)
{
    // Script arguments: the index is worked in 64 bits so no pair overflows.
    const i64 index = i64(cy) * kCellsPerRow + cx;
    const MinimapGrid& g = currentGrid();
    if (index < 0 || index >= kCells || g.firstFlag + index > kLastFlag)
        return false;
    return gameFlagSet(i32(g.firstFlag + index));
}

void markMinimapCellVisited(f32 x, f32 y)
{
    if (!g_charMgr || g_charMgr->playerGroup == kFirstProtagonist || !gameFlagSet(kMarkingFlag))
        return;
    if (!isInMinimapArea(x, y))
        return;
    const i32 cx = getMinimapCellX(x), cy = getMinimapCellY(y);
    const MinimapGrid& g = currentGrid();
    const i32 index = cy * kCellsPerRow + cx;
    if (cx >= 0 && cy >= 0 && index < kCells && g.firstFlag + index <= kLastFlag)
        g_gameData->flags->set(g.firstFlag + index, 1);
}
