// The hand light's cone of 60 rays on a real map, in the open (its rays run
// to the screen's edge) and in a walled room (they stop at the walls),
// against as many reads of the light grid as those rays make, in a flat loop.
#include "../tests/world/support/ResidentArea.h"
#include "framework/GameData/CGameData.h"
#include "framework/Screen/LightConeParams.h"
#include "world/Light/LightCone.h"
#include "world/Map/CMapHolder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr int kRays = 60;

struct Scene {
    Scene(bool walled)
    {
        files = new FileMgr(8);
        files->ringMask.store(7);
        g_fileMgr = files;
        g_gameData = new CGameData();
        g_gameData->exists = 1;
        tools::AreaDescription area;
        area.width = 4;
        area.height = 3;
        area.blocks.resize(12);
        for (auto& b : area.blocks)
            b.image.file = tools::solidBlockImage(0xFF102030u, 4, 4);
        if (walled) {
            // Block (1, 1)'s outer ring of cells blocks light: a room of 256 pixels.
            for (int column = 0; column < 4; ++column)
                for (int row = 0; row < 4; ++row)
                    if (column == 0 || row == 0 || column == 3 || row == 3)
                        for (int q = 0; q < 4; ++q)
                            area.blocks[5].cells[size_t(column * 4 + row)].light[q] = 1;
        }
        g_mapHolder = new CMapHolder();
        map = worldtest::loadResidentArea(*files, area,
            {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {3, 2}});
        g_mapHolder->currentMap = map;
        params.maxSteps = 512;
        params.edgeSteps = 10;
        params.angle = 0;
        params.rayCount = kRays;
        params.originX = 384;
        params.originY = 384;
        params.z = 0.1f;
        params.viewOffsetX = 0;
        params.viewOffsetY = 100;
        edge.assign((kRays + 5) * 8, 0.f);
        occlusion.assign((kRays + 5) * 8, 0.f);
    }
    ~Scene()
    {
        map.reset();
        delete g_mapHolder;
        g_mapHolder = nullptr;
        delete g_gameData;
        g_gameData = nullptr;
        g_fileMgr = nullptr;
        delete files;
    }
    void build() { buildLightCone(params, edge.data(), occlusion.data()); }
    // One grid read per pixel of each ray's march, measured from what it built.
    i64 gridReads()
    {
        build();
        i64 reads = 0;
        for (int i = 0; i < kRays; ++i) {
            const f32 x = edge[size_t(8 * i)], y = edge[size_t(8 * i + 1)];
            reads += i64(std::lround(std::hypot(x - params.originX, y - params.originY)));
        }
        return reads;
    }

    FileMgr* files;
    std::shared_ptr<CMap> map;
    LightConeParams params;
    // Room for (n + 5) x 32 bytes each, as the drawer gives.
    std::vector<f32> edge, occlusion;
};

void coneBench(benchmark::State& state, bool walled)
{
    Scene scene(walled);
    for (auto _ : state) {
        scene.build();
        benchmark::DoNotOptimize(scene.edge.data());
        benchmark::DoNotOptimize(scene.occlusion.data());
    }
    state.counters["gridReads"] = f64(scene.gridReads());
}

void gridBench(benchmark::State& state, bool walled)
{
    Scene scene(walled);
    const i64 reads = scene.gridReads();
    const MapLightGrid& grid = scene.map->lightGrid;
    for (auto _ : state) {
        u32 sum = 0;
        for (i64 i = 0; i < reads; ++i)
            sum += grid.cells[u64(i * 61) % sizeof grid.cells];
        benchmark::DoNotOptimize(sum);
    }
    state.counters["gridReads"] = f64(reads);
}

void BM_LightConeOpen(benchmark::State& state) { coneBench(state, false); }
void BM_LightConeWalledRoom(benchmark::State& state) { coneBench(state, true); }
void BM_FlatGridReadsOpen(benchmark::State& state) { gridBench(state, false); }
void BM_FlatGridReadsWalledRoom(benchmark::State& state) { gridBench(state, true); }
BENCHMARK(BM_LightConeOpen);
BENCHMARK(BM_FlatGridReadsOpen);
BENCHMARK(BM_LightConeWalledRoom);
BENCHMARK(BM_FlatGridReadsWalledRoom);

} // namespace

BENCHMARK_MAIN();
