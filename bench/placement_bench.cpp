// The four placement passes for a one-block move of the window over an area
// of 10,000 object records and 500 placement sets, against a plain loop that
// only tests the same records' positions against the same windows, in the
// same run. No character manager: the passes' list walks, flag and window
// tests are what is measured, not character creation.
#include "../tests/world/support/ResidentArea.h"
#include "framework/GameData/CGameData.h"
#include "world/Map/MapObjectRecord.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr u32 kSide = 64; // blocks a side
constexpr int kRecords = 10000;
constexpr int kSets = 500;
constexpr i32 kWindow = 16 * 256;

struct Bench {
    FileMgr files{8};
    CGameData gameData;
    std::shared_ptr<CMap> map;
    std::vector<std::pair<i32, i32>> positions;

    Bench()
    {
        files.ringMask.store(7);
        g_fileMgr = &files;
        gameData.exists = 1;
        g_gameData = &gameData;
        std::mt19937 rng(7);
        std::uniform_int_distribution<i32> at(0, i32(kSide * 256) - 1);
        tools::AreaDescription a;
        a.width = a.height = kSide;
        for (int i = 0; i < kRecords; ++i) {
            tools::AreaObject o;
            o.kind = i % 5 == 0 ? 2 : 1;
            o.resourceId = 100 + i % 50;
            o.x = at(rng);
            o.y = at(rng);
            a.objects.push_back(o);
            positions.emplace_back(o.x, o.y);
        }
        for (int i = 0; i < kSets; ++i) {
            tools::AreaSet s;
            s.left = at(rng);
            s.top = at(rng);
            s.right = s.left + 256;
            s.bottom = s.top + 256;
            tools::AreaObject o;
            o.resourceId = 300;
            s.variants = {{100, {o, o}}};
            a.sets.push_back(s);
        }
        map = worldtest::loadResidentArea(files, a, {});
    }
    ~Bench()
    {
        map.reset();
        g_fileMgr = nullptr;
        g_gameData = nullptr;
    }
};

void BM_PlainWindowTestOverTheRecords(benchmark::State& state)
{
    Bench b;
    i32 x = 0;
    for (auto _ : state) {
        x = x == 0 ? 256 : 0;
        int inside = 0;
        for (const auto& [px, py] : b.positions)
            inside += px >= x && px <= x + kWindow && py >= 0 && py <= kWindow;
        benchmark::DoNotOptimize(inside);
    }
}
BENCHMARK(BM_PlainWindowTestOverTheRecords);

void BM_FourPassesForAOneBlockMove(benchmark::State& state)
{
    Bench b;
    i32 x = 0;
    for (auto _ : state) {
        x = x == 0 ? 256 : 0;
        b.map->updateObjectPlacements(x, 0, kWindow, kWindow);
        b.map->updatePlacementSets(x, 0, kWindow, kWindow);
        b.map->updateItemPlacements(x, 0, kWindow, kWindow);
        b.map->updateSetItems(x, 0, kWindow, kWindow);
    }
}
BENCHMARK(BM_FourPassesForAOneBlockMove);

} // namespace

BENCHMARK_MAIN();
