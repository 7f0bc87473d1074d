// A route search across the open 76 x 50 grid from one corner to the other,
// run to its end, against a textbook A* with std::priority_queue on the same
// grid, steps and costs.
#include "../tests/world/support/ResidentArea.h"
#include "framework/GameData/CGameData.h"
#include "world/Map/CMapHolder.h"
#include "world/Route/CRouteSearch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <queue>
#include <vector>

namespace {

// Times a search from cell (0, 0) to the last column and row in two ways. The textbook version
// works on arrays it allocates per call, while the engine's search first needs a file manager,
// game data and a loaded map in the globals. That set-up stays outside the timed loop, and each
// iteration covers one complete search.
constexpr int kColumns = CRouteSearch::kColumns;
constexpr int kRows = CRouteSearch::kRows;

struct Step {
    int dx, dy, cost;
};
constexpr Step kSteps[8] = {{-1, 0, 10}, {0, -1, 10}, {0, 1, 10}, {1, 0, 10}, {-1, -1, 14}, {-1, 1, 14},
    {1, -1, 14}, {1, 1, 14}};

int textbookAStar(int sx, int sy, int gx, int gy)
{
    struct Open {
        int f, g, index;
        // std::priority_queue keeps the largest element on top, so f is compared in reverse to pop
        // the smallest. On equal f the larger g wins.
        bool operator<(const Open& o) const { return f != o.f ? f > o.f : g < o.g; }
    };
    std::vector<int> best(kColumns * kRows, 1 << 30);
    std::vector<char> closed(kColumns * kRows, 0);
    std::priority_queue<Open> open;
    // Counts cells, not cost: (0, 0) to (75, 49) gives 75, while 49 diagonal and 26 straight steps
    // cost 946. It never overestimates, so the goal's g is final when first popped.
    auto h = [&](int x, int y) { return std::max(std::abs(gx - x), std::abs(gy - y)); };
    best[sy * kColumns + sx] = 0;
    open.push({h(sx, sy), 0, sy * kColumns + sx});
    while (!open.empty()) {
        const Open o = open.top();
        open.pop();
        // A cheaper way to a cell pushes a second entry, so outdated ones surface here later.
        if (closed[o.index])
            continue;
        closed[o.index] = 1;
        const int x = o.index % kColumns, y = o.index / kColumns;
        if (x == gx && y == gy)
            return o.g;
        for (const Step& s : kSteps) {
            const int nx = x + s.dx, ny = y + s.dy;
            // Must come before indexing: x = -1 would land in the row above.
            if (nx < 0 || ny < 0 || nx >= kColumns || ny >= kRows)
                continue;
            const int g = o.g + s.cost, n = ny * kColumns + nx;
            if (g < best[n]) {
                best[n] = g;
                open.push({g + h(nx, ny), g, n});
            }
        }
    }
    return -1;
}

void BM_TextbookAStar(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(textbookAStar(0, 0, kColumns - 1, kRows - 1));
}
BENCHMARK(BM_TextbookAStar);

void BM_RouteSearchAcrossTheGrid(benchmark::State& state)
{
    auto* files = new FileMgr(8);
    files->ringMask.store(7);
    g_fileMgr = files;
    g_gameData = new CGameData();
    g_gameData->exists = 1;
    tools::AreaDescription area;
    area.width = 10;
    area.height = 7;
    area.blocks.resize(70);
    g_mapHolder = new CMapHolder();
    const std::shared_ptr<CMap> map = worldtest::loadResidentArea(*files, area, {});
    g_mapHolder->currentMap = map;
    auto* search = new CRouteSearch();
    for (auto _ : state) {
        RouteRequest request;
        request.startCell = {0, 0};
        request.goalCell = {f32(kColumns - 1), f32(kRows - 1)};
        request.goal = {f32(kColumns - 1) * 32.0f, f32(kRows - 1) * 32.0f, 0};
        // The same request goes in again until the search reports its end.
        while (!search->search(request)) {
        }
        benchmark::DoNotOptimize(request.result);
    }
    delete search;
    delete g_mapHolder;
    g_mapHolder = nullptr;
    delete g_gameData;
    g_gameData = nullptr;
}
BENCHMARK(BM_RouteSearchAcrossTheGrid);

} // namespace

BENCHMARK_MAIN();
