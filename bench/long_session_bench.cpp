// An evening of play in one process: the sample's whole new game (the
// notice, the title, the opening cut-scene, the walk, the wanderer's catch,
// the stone picked up and thrown, the statue's save) played 20 times, back
// at the title between runs, in the replay mode's deterministic setup. The
// resident size (from /proc/self/statm) after the 2nd and after the 20th
// run: what the game holds on to from one run to the next.
//
// Runs in a folder of its own with a copy of the gamedata/ the build writes
// next to this program's folder, the session written next to it.
#include "GameBench.h"

#include "framework/App/CGameApp.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/GameData/CGameData.h"
#include "game/RepeatedNewGame.h"
#include "replay/ReplayMode.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

constexpr unsigned kRuns = 20;

const vwtest::RepeatedNewGame& session()
{
    static const vwtest::RepeatedNewGame r = vwtest::repeatedNewGame(kRuns);
    return r;
}

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

void BM_TwentySessions(benchmark::State& state)
{
    const vwtest::RepeatedNewGame& r = session();
    for (auto _ : state) {
        const double start = cpuSeconds();
        double second = 0.0, twentieth = 0.0;
        unsigned saved = 0, run = 0;
        for (unsigned frame = 0; !getDisplaySettings().quit.load(); ++frame) {
            // The statue's save of this run is on disk until its title row.
            if (run < kRuns && frame == r.ends[run]) {
                std::error_code ec;
                saved += fs::exists(CGameData::kSavePath, ec) ? 1 : 0;
            }
            mainLoopTurn();
            if (run < kRuns && frame == r.ends[run]) {
                ++run;
                std::fprintf(stderr, "run %u: %.1f MB, %u saved\n", run, gamebench::residentMB(), saved);
                if (run == 2)
                    second = gamebench::residentMB();
                if (run == kRuns)
                    twentieth = gamebench::residentMB();
            }
        }
        state.SetIterationTime(cpuSeconds() - start);
        state.counters["runs"] = double(run);
        state.counters["runs_saved"] = double(saved);
        state.counters["rss_second_mb"] = second;
        state.counters["rss_twentieth_mb"] = twentieth;
        // A run that lost its way (a menu changed under it) would measure
        // something else than play.
        if (saved != kRuns)
            state.SkipWithError("not every run reached the statue's save");
    }
}
BENCHMARK(BM_TwentySessions)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    gamebench::headlessUnlessAsked();
    const fs::path run = gamebench::makeRunFolder("long_session_bench");
    vwtest::repeatedNewGameSession(session()).write(run / "session.txt");
    setenv("VW_REPLAY", (run / "session.txt").c_str(), 1);
    return gamebench::runInGame(argc, argv, run, [] { installReplayMode(); });
}
