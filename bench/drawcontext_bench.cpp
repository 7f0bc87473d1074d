// A frame of 20,000 draws with random keys recorded, sorted and executed
// through the draw context on the device, with the share of the frame spent
// sorting; and the sort of one run of draws against std::sort of the bare
// keys in the same run.
#include "BenchGraphics.h"

#include "Graphics/CGraMgrWin.h"
#include "Graphics/CGraRenderTargetWin.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "Graphics/DrawContext/DrawSort.h"
#include "Graphics/GraInit.h"
#include "Graphics/Util/CGraUtil.h"
#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/DeviceWindow.h"
#include "Host/dxgi/DisplayList.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr int kDraws = 20000;
constexpr int kTargetSize = 256;

struct VertexVC {
    float x, y, z;
    unsigned char rgba[4];
};

// An 8 x 8 pixel quad in clip space near the top-left corner.
const VertexVC kQuad[4] = {{-1.f, 1.f, 0.5f, {255, 0, 0, 255}},
                           {-0.9375f, 1.f, 0.5f, {255, 0, 0, 255}},
                           {-1.f, 0.9375f, 0.5f, {255, 0, 0, 255}},
                           {-0.9375f, 0.9375f, 0.5f, {255, 0, 0, 255}}};

std::vector<float> randomKeys(unsigned seed)
{
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> key(0.f, 1000.f);
    std::vector<float> keys(kDraws);
    for (float& k : keys)
        k = key(rng);
    return keys;
}

// The graphics layer on a hidden window, once for the whole program.
bool startGraphics()
{
    static const bool started = [] {
        GraInitParams p;
        p.heapUnits0 = p.heapUnits1 = 0;
        p.arenaVertexMB = 32; // 20,000 constant blocks a frame, three frames in flight
        p.arenaIndexMB = 4;
        p.windowWidth = p.modeWidth = 64;
        p.windowHeight = p.modeHeight = 48;
        p.vsync = 0;
        return startBenchGraphics(p, 1920, 1080) && graUtilInit() == 0;
    }();
    return started;
}

class Frame {
public:
    Frame()
    {
        colour.createColor(0, kTargetSize, kTargetSize);
        depth.createDepth(0, kTargetSize, kTargetSize);
        ctx.reserveCommands(kDraws + 16);
    }

    void record(const std::vector<float>& keys)
    {
        ctx.reset();
        ctx.sortType = 2;
        ctx.state.setDefaults();
        ctx.setColorTarget(&colour, 0);
        ctx.setDepthTarget(&depth);
        ctx.setViewport(0, 0, kTargetSize, kTargetSize);
        ctx.clearColor = 0xff000000u;
        ctx.clearDepth = 1.f;
        ctx.setClearFlags(1, 1);
        ctx.beginPass();
        ctx.program = g_graUtil->programs[0];
        ctx.vertexLayout = g_graUtil->layoutIndex(0);
        for (float k : keys)
            ctx.draw(0.f, k, kQuad, sizeof(VertexVC), 4, kDrawTriangleStrip);
        ctx.endPass();
    }

    // The sort that execution makes, on a pointer array of its own.
    void sortAsExecuted()
    {
        DrawCommandStore& s = ctx.store();
        order.resize(s.commands.size());
        for (std::size_t i = 0; i < s.commands.size(); ++i)
            order[i] = &s.commands[i];
        for (const DrawSortRange& r : s.ranges)
            sortDrawRun(order.data() + r.first, order.data() + r.end, r.sortType);
    }

    CGraRenderTarget colour;
    CGraRenderTarget depth;
    CDrawContext ctx;
    std::vector<DrawCommand*> order;
};

double seconds(const std::function<void()>& f)
{
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_FrameOfRandomlyKeyedDraws(benchmark::State& state)
{
    if (!startGraphics()) {
        state.SkipWithError("no graphics device");
        return;
    }
    Frame frame;
    const std::vector<float> keys = randomKeys(1);
    double frameTime = 0, sortTime = 0;
    for (auto _ : state) {
        double t = seconds([&] { frame.record(keys); });
        state.PauseTiming();
        // The same sort again outside the timed frame, to see what part of it sorting is.
        sortTime += seconds([&] { frame.sortAsExecuted(); });
        state.ResumeTiming();
        t += seconds([&] {
            frame.ctx.execute();
            g_graMgr->device->Flush();
        });
        frameTime += t;
        graFrame();
    }
    state.counters["ms_per_frame"] = benchmark::Counter(frameTime * 1000.0 / double(state.iterations()));
    state.counters["sort_share"] = benchmark::Counter(frameTime > 0 ? sortTime / frameTime : 0);
}
BENCHMARK(BM_FrameOfRandomlyKeyedDraws)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The commands' sort: pointers to full records, compared by key and sequence.
void BM_SortRunOfDrawCommands(benchmark::State& state)
{
    std::vector<DrawCommand> commands(kDraws);
    const std::vector<float> keys = randomKeys(2);
    for (int i = 0; i < kDraws; ++i) {
        commands[i].sequence = u32(i + 1);
        commands[i].draw.key1 = keys[i];
    }
    std::vector<DrawCommand*> order(kDraws);
    for (auto _ : state) {
        for (int i = 0; i < kDraws; ++i)
            order[i] = &commands[i];
        sortDrawRun(order.data(), order.data() + order.size(), 2);
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(BM_SortRunOfDrawCommands)->Unit(benchmark::kMicrosecond);

// Baseline: the same keys alone, falling.
void BM_StdSortOfBareKeys(benchmark::State& state)
{
    const std::vector<float> keys = randomKeys(2);
    std::vector<float> work(kDraws);
    for (auto _ : state) {
        std::copy(keys.begin(), keys.end(), work.begin());
        std::sort(work.begin(), work.end(), std::greater<float>());
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_StdSortOfBareKeys)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
