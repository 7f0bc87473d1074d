// One frame of animation work for 256 instances of a 20-part animation: the
// update and list-building phases on the three workers, against the same
// work on the calling thread alone in the same run. Reports milliseconds per
// frame and the speed-up of the workers over one thread, both measured warm.
#include "Core/File/FileMgr.h"
#include "Graphics/CGraFrameArena.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"
#include "writers/PxdWriter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace {

// "p" + std::to_string(n) trips a false -Wrestrict in GCC 12's optimiser.
std::string numbered(const char* prefix, int n)
{
    std::string s = prefix;
    s += std::to_string(n);
    return s;
}

constexpr int kInstances = 256;
constexpr int kParts = 20;
constexpr i32 kResource = 1;

// One object whose animation moves and turns 20 textured parts between two keyframes each.
std::vector<u8>& animationFile()
{
    static std::vector<u8> bytes = [] {
        using namespace tools;
        PxdFile f;
        PxdObject o;
        o.name = "bench";
        PxdAnimation a;
        a.number = 1;
        a.keyframes = {{0, 1, 0, 0}, {60, 2, 0, 0}};
        a.root = pxdQuadPart("root", 1, 32, 32);
        a.root.keyframes[0].interpolation = 2;
        for (int i = 1; i < kParts; ++i) {
            PxdPart p = pxdQuadPart(numbered("p", i), 1, 16, 16, f32(i), f32(-i));
            p.keyframes[0].regionKind = i % 5 == 0 ? 1 : 0;
            p.keyframes[0].regionIndex = u8(i % 16);
            p.keyframes[0].priority = i16(i % 3);
            PxdPartKeyframe later = p.keyframes[0];
            later.frame = 30;
            later.rotation = 45;
            later.position[0] += 10;
            p.keyframes.push_back(later);
            a.root.children.push_back(p);
        }
        o.animations.push_back(a);
        f.elements.push_back(o);
        f.textures.push_back(pxdTexture32("tex", 32, 32, std::vector<u8>(4096, 0x80)));
        return writePxd(f);
    }();
    return bytes;
}

// A started runtime with every instance playing, torn down after the benchmark.
class Scene {
public:
    Scene()
    {
        g_graFrameArena = new CGraFrameArena(8, 16);
        m_files = new FileMgr(16);
        g_fileMgr = m_files;
        pixieInit(nullptr);
        RefPtr<CFileHandle> h;
        std::vector<u8>& bytes = animationFile();
        m_files->openMemory(h, bytes.data(), 0);
        h->size = u32(bytes.size());
        g_pixieMgr->loadResource(kResource, h);
        for (int i = 0; i < kInstances; ++i) {
            RefPtr<PixieInstance> p;
            g_pixieMgr->createInstance(&p, kResource, makeNameKey("bench"));
            p->setAnimation(1, false);
            p->frame = f32(i % 60);
            p->x = f32(i % 16) * 60;
            p->y = f32(i / 16) * 34;
            m_instances.push_back(p);
        }
    }
    ~Scene()
    {
        m_instances.clear();
        pixieShutdown();
        delete m_files;
        g_fileMgr = nullptr;
        delete g_graFrameArena;
        g_graFrameArena = nullptr;
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    void workersFrame()
    {
        g_graFrameArena->advance(true);
        pixieFrame();
        g_pixieMgr->runUpdate();
        g_pixieMgr->runBuild();
    }
    void oneThreadFrame()
    {
        g_graFrameArena->advance(true);
        pixieFrame();
        for (RefPtr<PixieInstance>& p : m_instances)
            p->update();
        for (RefPtr<PixieInstance>& p : m_instances)
            p->buildDrawList();
    }
    i32 parts() const { return m_instances.front()->partCount; }

private:
    FileMgr* m_files = nullptr;
    std::vector<RefPtr<PixieInstance>> m_instances;
};

constexpr int kWarmFrames = 60;
// Frames a block runs before its measured ones: the instances' lines move to
// the cores of the way now running, and the arena's three slots come round
// to memory this way wrote itself.
constexpr int kBlockWarmFrames = 4;
constexpr int kBlockMeasuredFrames = 12;
constexpr int kBlocks = 30;

void timeFrames(Scene& s, void (Scene::*frame)(), std::vector<double>& spent)
{
    for (int i = 0; i < kBlockWarmFrames + kBlockMeasuredFrames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        (s.*frame)();
        const std::chrono::duration<double, std::milli> t = std::chrono::steady_clock::now() - start;
        if (i >= kBlockWarmFrames)
            spent.push_back(t.count());
    }
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void BM_PixieFrameOnWorkers(benchmark::State& state)
{
    Scene s;
    for (auto _ : state)
        s.workersFrame();
    // The baseline of this run: the same frames on one thread alone, both
    // ways warm and side by side, in short blocks taken in turns. On a shared
    // machine a core runs at its neighbours' mercy: for seconds at a time the
    // same frames take half as long again or twice as long on one core as on
    // another (the profile the same, only slower). The workers' frames spread
    // over several cores, so the one-thread blocks do too: each runs on a
    // thread of its own, which the system places on a core that is free then,
    // instead of all on the calling thread's core, whatever state that core
    // is in for the length of the run. The
    // figures are the medians of the measured frames, so a frame the machine
    // took the core from does not move them.
    for (int i = 0; i < kWarmFrames; ++i)
        s.workersFrame();
    std::vector<double> oneThread, workers;
    for (int block = 0; block < kBlocks; ++block) {
        std::thread alone([&] { timeFrames(s, &Scene::oneThreadFrame, oneThread); });
        alone.join();
        timeFrames(s, &Scene::workersFrame, workers);
    }
    const double one = median(oneThread);
    const double many = median(workers);
    state.counters["one_thread_ms"] = one;
    state.counters["workers_ms"] = many;
    state.counters["speedup"] = many > 0 ? one / many : 0;
    state.counters["parts"] = s.parts();
}
BENCHMARK(BM_PixieFrameOnWorkers)->Unit(benchmark::kMillisecond);

void BM_PixieFrameOneThread(benchmark::State& state)
{
    Scene s;
    for (auto _ : state)
        s.oneThreadFrame();
}
BENCHMARK(BM_PixieFrameOneThread)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
