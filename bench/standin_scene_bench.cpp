// The stand-in boot scene's frame on the sample data, in the real game's
// start-up: CPU milliseconds of the main thread per frame (system tasks,
// scene update, draw recording and execution, present with vsync off) over
// 600 frames, median and worst, against the same frame with a scene that
// draws nothing; and the peak memory of the process.
//
// Runs from the build folder, where the build writes gamedata/.
#include "Core/App/WinMain.h"
#include "Graphics/CGraMgrWin.h"
#include "framework/App/CGameApp.h"
#include "framework/App/CPresentTask.h"
#include "framework/App/CSystemTask.h"
#include "framework/App/GameMain.h"
#include "framework/App/SystemHooks.h"
#include "framework/Boot/CStandInBootScene.h"
#include "script_api/ScriptApiModules.h"
#include "script_api/ScriptConstants.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFrames = 600;

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// One application frame without the pacing wait.
void frame()
{
    CGameApp& app = *g_gameApp;
    for (CAppTask* t : app.preTasks)
        t->update();
    app.current->update();
    app.current->draw();
    for (CAppTask* t : app.postTasks)
        t->update();
}

void measure(benchmark::State& state)
{
    std::vector<double> ms;
    ms.reserve(kFrames);
    for (auto _ : state) {
        const double start = threadCpuMs();
        frame();
        const double spent = threadCpuMs() - start;
        ms.push_back(spent);
        state.SetIterationTime(spent / 1e3);
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["worst_ms"] = ms.back();
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void replaceScene(CAppTask* scene)
{
    delete g_gameApp->current;
    g_gameApp->current = scene;
    scene->enter();
}

void BM_EmptySceneFrame(benchmark::State& state)
{
    replaceScene(new CAppTask());
    measure(state);
}
BENCHMARK(BM_EmptySceneFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_StandInSceneFrame(benchmark::State& state)
{
    auto* scene = new CStandInBootScene();
    replaceScene(scene);
    // Boot up to the running state first: loads, the sound preload and the start-up script.
    for (int i = 0; i < 100000 && !scene->running(); ++i)
        frame();
    if (!scene->running()) {
        state.SkipWithError("the stand-in scene did not reach its running state");
        return;
    }
    measure(state);
}
BENCHMARK(BM_StandInSceneFrame)->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

int g_argc = 0;
char** g_argv = nullptr;

// The benchmarks run inside the game's main, between its start-up and shut-down.
i32 benchGameMain()
{
    if (!initSystem())
        return 1;
    if (g_graMgr)
        g_graMgr->vsync = 0;
    g_gameApp = new CGameApp();
    g_gameApp->drawContext = g_systemHooks.createDrawContext ? g_systemHooks.createDrawContext() : nullptr;
    callHook(g_systemHooks.createResourceMgr);
    g_gameApp->addPreTask(new CSystemTask());
    g_gameApp->addPostTask(new CPresentTask());
    g_gameApp->current = new CAppTask();

    benchmark::Initialize(&g_argc, g_argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    shutdownSystem();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    g_argc = argc;
    g_argv = argv;
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    // gamedata/ sits in the build folder, one up from this program.
    std::error_code ec;
    std::filesystem::current_path(std::filesystem::canonical("/proc/self/exe", ec).parent_path().parent_path(), ec);
    setGameMain(&benchGameMain);
    g_scriptApiHooks = {&makeScriptApiModule, &registerScriptConstants};
    auto* instance = reinterpret_cast<win32::HINSTANCE>(static_cast<std::uintptr_t>(0x400000));
    return WinMain(instance, nullptr, nullptr, 0);
}
