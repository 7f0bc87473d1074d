// Reading a 64 MiB file through the file manager, synchronously (readAll on
// ring 1) and through the checker thread with per-frame polls (ring 0), against
// a plain read(2) loop in the same run. "vs_read2" is the read(2) loop's time
// divided by this benchmark's: 1.0 means as fast as the plain loop.
#include "Core/File/FileMgr.h"
#include "Core/File/FileSystem.h"
#include "Core/FileCache/CFileCache.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Times three ways of reading one generated file and relates them through a shared baseline.
// sampleFile writes the file once, each benchmark sums its own seconds with now, and report turns
// the sum into rates. BM_PlainReadLoop leaves its time in g_baseline, so it has to run before the
// other two.
constexpr size_t kFileSize = 64u << 20;

const std::string& sampleFile()
{
    static const std::string path = [] {
        std::filesystem::create_directories("gamedata");
        std::string p = "gamedata/file_bench.bin";
        std::vector<char> bytes(kFileSize);
        // The product's bits 24 to 31 give bytes that vary without a random generator: i = 1 gives
        // 0x9E, i = 2 gives 0x3C.
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 2654435761u >> 24);
        FILE* f = std::fopen(p.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return p;
    }();
    return path;
}

// Seconds per iteration of the plain loop, measured first.
double g_baseline = 0;

void report(benchmark::State& state, double seconds)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
    // Without a baseline, as when a filter leaves out the plain loop, the counter is not added. A
    // baseline of 0.010 s against 10 iterations in 0.2 s gives 0.010 / 0.02 = 0.5.
    if (g_baseline > 0 && seconds > 0)
        state.counters["vs_read2"] = g_baseline / (seconds / static_cast<double>(state.iterations()));
}

double now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void BM_PlainReadLoop(benchmark::State& state)
{
    const std::string& path = sampleFile();
    std::vector<char> buffer(kFileSize);
    double total = 0;
    for (auto _ : state) {
        double t0 = now();
        int fd = ::open(path.c_str(), O_RDONLY);
        size_t done = 0;
        // read may return fewer bytes than asked for, so the loop goes on from done until the
        // buffer is full; 0 or -1 ends it early.
        while (done < kFileSize) {
            ssize_t n = ::read(fd, buffer.data() + done, kFileSize - done);
            if (n <= 0)
                break;
            done += static_cast<size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
        total += now() - t0;
    }
    g_baseline = total / static_cast<double>(state.iterations());
    report(state, total);
}

// Declared ahead of the timing loop, so that the handles made inside the loop are released before
// the shutdown in the destructor.
struct FileSystemScope {
    FileSystemScope()
    {
        fileSystemInit(nullptr);
        g_fileCache->enabled.store(0);
    }
    ~FileSystemScope() { fileSystemShutdown(); }
};

void BM_ReadAllSynchronous(benchmark::State& state)
{
    const std::string& path = sampleFile();
    FileSystemScope fs;
    std::vector<u8> buffer(kFileSize);
    double total = 0;
    for (auto _ : state) {
        double t0 = now();
        RefPtr<CFileHandle> h;
        g_fileMgr->open(h, path.c_str(), 1, 1, 1, 2);
        if (!h || !h->readAll(1, false, nullptr, nullptr, buffer.data())) {
            state.SkipWithError("synchronous read failed");
            break;
        }
        // The release and the update after it come before the clock stops, so their cost counts as
        // part of the read.
        h.reset();
        fileSystemUpdate();
        total += now() - t0;
    }
    report(state, total);
}

void BM_ReadAllQueued(benchmark::State& state)
{
    const std::string& path = sampleFile();
    FileSystemScope fs;
    std::vector<u8> buffer(kFileSize);
    double total = 0;
    for (auto _ : state) {
        double t0 = now();
        RefPtr<CFileHandle> h;
        g_fileMgr->open(h, path.c_str(), 1, 1, 0, 2);
        if (!h) {
            state.SkipWithError("open failed");
            break;
        }
        h->readAll(0, false, nullptr, nullptr, buffer.data());
        // The frame loop's polls, sleeping between them until something moves.
        while (h->isBusy()) {
            // Taken before the update, so that progress made while the update runs is already past
            // this value and does not leave waitPast sleeping.
            u64 seen = g_fileMgr->progress().current();
            fileSystemUpdate();
            g_fileMgr->progress().waitPast(seen, 1);
        }
        if (h->getResult() < 0) {
            state.SkipWithError("queued read failed");
            break;
        }
        h.reset();
        fileSystemUpdate();
        total += now() - t0;
    }
    report(state, total);
}

// Registered first because the other two divide g_baseline by their own time.
BENCHMARK(BM_PlainReadLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAllSynchronous)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadAllQueued)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
