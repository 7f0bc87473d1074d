#pragma once
// What the benches that run the real game share: a run folder of their own
// with a copy of the gamedata/ the build writes (one up from the program's
// folder), headless video and audio unless asked otherwise, the benchmarks
// run inside the game's main between its start-up and shut-down, and the
// process's resident size.
#include "Core/App/WinMain.h"
#include "Graphics/CGraMgrWin.h"
#include "app/GameHooks.h"
#include "framework/App/GameMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace gamebench {

// A fresh folder under the temporary folder named after the bench, with the
// built gamedata/ copied in; the process ends when it cannot be made.
inline std::filesystem::path makeRunFolder(const char* bench)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path build = fs::canonical("/proc/self/exe", ec).parent_path().parent_path();
    std::string pattern = (fs::temp_directory_path(ec) / (std::string(bench) + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
        std::perror((std::string(bench) + ": mkdtemp").c_str());
        std::exit(1);
    }
    const fs::path run = pattern;
    fs::copy(build / "gamedata", run / "gamedata", fs::copy_options::recursive, ec);
    if (ec) {
        std::fprintf(stderr, "%s: cannot copy %s: %s\n", bench, (build / "gamedata").c_str(), ec.message().c_str());
        std::exit(1);
    }
    return run;
}

inline void headlessUnlessAsked()
{
    if (!std::getenv("SDL_VIDEODRIVER"))
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
    if (!std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// The current resident size in MB, from /proc/self/statm.
inline double residentMB()
{
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

inline int g_argc = 0;
inline char** g_argv = nullptr;
// Runs after the start-up, before the benchmarks.
inline void (*g_started)() = nullptr;

// The game's main for the benches: the system and the game application
// started with the vertical-blank wait of the swap off, the benchmarks
// run, everything shut down.
inline i32 benchGameMain()
{
    if (!initSystem())
        return 1;
    if (g_graMgr)
        g_graMgr->vsync = 0;
    startGameApp();
    if (g_started)
        g_started();

    benchmark::Initialize(&g_argc, g_argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    shutdownSystem();
    return 0;
}

// The process entry on the game's hooks with the benches' main; the run
// folder is removed afterwards. `installModes` runs between the hooks'
// registration and the entry (the replay mode, fakes).
inline int runInGame(int argc, char** argv, const std::filesystem::path& run, void (*installModes)() = nullptr)
{
    g_argc = argc;
    g_argv = argv;
    std::error_code ec;
    std::filesystem::current_path(run, ec);
    registerGameHooks();
    setGameMain(&benchGameMain);
    if (installModes)
        installModes();
    const int status = WinMain(gameInstance(), nullptr, nullptr, 0);
    std::filesystem::remove_all(run, ec);
    return status;
}

} // namespace gamebench
