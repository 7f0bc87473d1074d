// The route search on an area whose first block holds walls from the input,
// between start and goal cells from the input (on the grid or off it), run
// frame by frame to its callback; a found route must lead back to its start.
#include "FuzzFileMgr.h"
#include "FuzzSeed.h"

#include "../tests/world/support/ResidentArea.h"

#include "Core/File/FileMgr.h"
#include "Host/win32/MessageBox.h"
#include "framework/GameData/CGameData.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"
#include "world/Route/CRouteSearch.h"
#include "writers/AreaWriter.h"

#include <cstdlib>

namespace {

// Cells from one byte: -4 to 251, so both edges and beyond are reached.
f32 cellOf(u8 b) { return f32(i32(b) - 4); }

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    host::test::setMessageBoxHandler([](const host::test::MessageBoxCall&) { return win32::IDOK; });
    if (vwfuzz::seeding()) {
        vwfuzz::writeSeed("open", {6, 6, 40, 30, 0});
        vwfuzz::writeSeed("wall", {6, 6, 9, 6, 0, 128, 0, 128, 192});
        vwfuzz::writeSeed("blocked", {5, 5, 10, 10, 1, 208, 0, 208, 250, 0, 208, 250, 208});
        vwfuzz::writeSeed("off", {0, 6, 80, 6, 0});
    }
    g_gameData = new CGameData();
    g_gameData->exists = 1; // the map opens no first area of its own
    g_mapHolder = new CMapHolder();
    g_routeSearch = new CRouteSearch();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Start column and row, goal column and row, a goal point flag, then walls of four bytes.
    if (size < 5 || size > 5 + 4 * 32)
        return 0;
    tools::AreaDescription area;
    area.width = 10;
    area.height = 7;
    area.blocks.resize(70);
    area.blocks[0].image.file = tools::solidBlockImage(0xFF102030u, 4, 4);
    for (size_t at = 5; at + 4 <= size; at += 4) {
        tools::AreaWall w;
        w.x1 = data[at];
        w.y1 = data[at + 1];
        w.x2 = data[at + 2];
        w.y2 = data[at + 3];
        area.blocks[0].walls.push_back(w);
    }
    const std::shared_ptr<CMap> map = worldtest::loadResidentArea(vwfuzz::fileManager(), area, {{0, 0}});
    if (!map)
        return 0;
    g_mapHolder->currentMap = map;

    auto request = std::make_shared<RouteRequest>();
    request->startCell = {cellOf(data[0]), cellOf(data[1])};
    request->goalCell = {cellOf(data[2]), cellOf(data[3])};
    request->start = {request->startCell.column * 32.0f + 16.0f, request->startCell.row * 32.0f + 16.0f, 0};
    // Flag 1 puts the goal point on a cell corner, where walls of whole pixels may pass.
    const f32 corner = (data[4] & 1) ? 0.0f : 16.0f;
    request->goal = {request->goalCell.column * 32.0f + corner, request->goalCell.row * 32.0f + corner, 0};
    int calls = 0;
    request->completion = [&calls] { ++calls; };
    CRouteSearch& search = *g_routeSearch;
    search.requests.push_back(request);
    for (int frame = 0; frame < 2000 && calls == 0; ++frame)
        search.processRequests();
    if (calls != 1)
        std::abort();
    if (const RouteNode* n = request->result) {
        if (!(n->cell == request->goalCell))
            std::abort();
        int steps = 0;
        for (; n->parent; n = n->parent)
            if (++steps > CRouteSearch::kNodes)
                std::abort();
        if (!(n->cell == request->startCell))
            std::abort();
    }
    search.processRequests();
    if (!search.requests.empty())
        std::abort();
    g_mapHolder->currentMap.reset();
    return 0;
}
