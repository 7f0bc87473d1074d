// A whole play session of the real game on the sample data, in the replay
// mode's deterministic setup (fixed seed, manual clock and audio, loads in
// step), in this process: boot, title, a new game and a walk through the
// town. The main thread's CPU time per frame (the whole main-loop turn:
// input, system tasks, scene update, draw recording and execution, present
// with vsync off), as frames per second and its distribution, and the peak
// memory of the process; against the same number of frames afterwards with
// the scene idle, which leaves what every frame costs whatever the scene
// does (the system tasks, clearing and presenting the back buffer), so the
// difference is the game's own work.
//
// Runs in a folder of its own with a copy of the gamedata/ the build writes
// next to this program's folder.
#include "GameBench.h"

#include "flow/Game/CGameTask.h"
#include "framework/App/CGameApp.h"
#include "replay/ReplayMode.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Default keyboard bindings: decide Z, the arrows, dash E.
constexpr const char* kDecide = "key=44";
constexpr const char* kUp = "key=200";
constexpr const char* kRight = "key=205";
constexpr const char* kDown = "key=208";
constexpr const char* kDashLeft = "key=203 key=18";
constexpr const char* kRightDown = "key=205 key=208";
constexpr const char* kNothing = "";

// The session: what is held over which frames. A row with a period taps
// its keys for three frames every `every` frames of its span; one without
// holds them throughout. No save file: the boot shows the first-run notice
// and Start makes a new game.
struct Row {
    unsigned from, to;
    const char* held;
    unsigned every;
};
constexpr Row kSession[] = {
    // The notice's pages and prompts, the title's press and Start, the
    // opening cut-scene's text windows and its question.
    {100, 900, kDecide, 40},
    // A walk through the town: along the street, down, back at a dash, up,
    // and across.
    {900, 1020, kRight, 0},
    {1020, 1140, kDown, 0},
    {1140, 1260, kDashLeft, 0},
    {1260, 1380, kUp, 0},
    {1380, 1500, kRightDown, 0},
    {1500, 1560, kNothing, 0},
};
constexpr unsigned kQuitFrame = 1560;
constexpr unsigned kTapFrames = 3;

// The session in the replay mode's own rows (see replay/ReplaySession.h).
std::string sessionText()
{
    std::string text;
    for (const Row& r : kSession) {
        if (r.every == 0) {
            text += std::to_string(r.from) + ' ' + r.held + '\n';
            continue;
        }
        for (unsigned f = r.from; f < r.to; f += r.every)
            text += std::to_string(f) + ' ' + r.held + '\n' + std::to_string(f + kTapFrames) + '\n';
    }
    text += "quit " + std::to_string(kQuitFrame) + '\n';
    return text;
}

double threadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

double peakMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The peak resident size once the system had started, before the first
// frame: the window, the GL driver, the sound and the threads.
double g_startedMB = 0.0;

// Every frame through the game's own main-loop turn, one per iteration:
// frames per second of main-thread CPU, the distribution of a frame's CPU
// time, and the process's peak resident size so far beside the one at the
// start, whose difference is what the game's data and scenes hold.
void measureFrames(benchmark::State& state)
{
    std::vector<double> ms;
    ms.reserve(kQuitFrame + 1);
    double total = 0.0;
    for (auto _ : state) {
        const double start = threadCpuMs();
        mainLoopTurn();
        const double spent = threadCpuMs() - start;
        ms.push_back(spent);
        total += spent;
        state.SetIterationTime(spent / 1e3);
    }
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, size_t(q * double(ms.size())))]; };
    state.counters["fps"] = total > 0.0 ? double(ms.size()) * 1e3 / total : 0.0;
    state.counters["p50_ms"] = at(0.50);
    state.counters["p90_ms"] = at(0.90);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = ms.back();
    state.counters["peak_MB"] = peakMB();
    state.counters["started_MB"] = g_startedMB;
}

bool g_played = false;

void BM_ReplaySession(benchmark::State& state)
{
    // The session plays once per process, from the boot the start-up entered.
    if (g_played) {
        state.SkipWithError("the session plays only once per run");
        return;
    }
    g_played = true;
    measureFrames(state);
    // A session that lost its way (a menu changed under it) would measure
    // something else than play.
    if (!dynamic_cast<CGameTask*>(g_gameApp->current))
        state.SkipWithError("the session did not reach the game");
}
BENCHMARK(BM_ReplaySession)->Iterations(kQuitFrame + 1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_IdleSceneFrame(benchmark::State& state)
{
    CGameApp& app = *g_gameApp;
    if (app.current) {
        app.current->leave();
        delete app.current;
    }
    app.current = new CAppTask();
    app.current->enter();
    measureFrames(state);
}
BENCHMARK(BM_IdleSceneFrame)->Iterations(kQuitFrame + 1)->UseManualTime()->Unit(benchmark::kMillisecond);

void noteStarted() { g_startedMB = peakMB(); }

} // namespace

int main(int argc, char** argv)
{
    gamebench::headlessUnlessAsked();
    const fs::path run = gamebench::makeRunFolder("replay_bench");
    std::ofstream(run / "session.txt", std::ios::binary) << sessionText();
    setenv("VW_REPLAY", (run / "session.txt").c_str(), 1);
    gamebench::g_started = &noteStarted;
    return gamebench::runInGame(argc, argv, run, [] { installReplayMode(); });
}
