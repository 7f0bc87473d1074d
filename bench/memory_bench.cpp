// jn::memory::alloc/free against the C heap they sit on, for the sizes and
// alignments the engine asks for (file data, textures, pools, the frame arena).
#include "Core/Memory/juniper/jnMemory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <malloc.h>
#include <vector>

namespace {

// glibc raises its mapping and trimming thresholds the first time a mapped
// block is freed, so each row would run under the heap rules that the rows
// before it left: the 4 KB batch trimmed and regrew the heap on every turn
// (50 times slower) unless the 1 MB rows had run first, and a filtered run
// gave other figures than the whole one. Fixed before any row, as a running
// game's heap has them once it has freed a few large buffers, every row sees
// the same rules: every block of these rows comes from the heap, and the
// heap is never trimmed under them.
const bool g_heapRulesFixed = [] {
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 8 << 20);
    return true;
}();

void BM_JnAllocFree(benchmark::State& state)
{
    const u32 size = static_cast<u32>(state.range(0));
    const u32 align = static_cast<u32>(state.range(1));
    for (auto _ : state) {
        void* p = jn::memory::alloc(size, align);
        benchmark::DoNotOptimize(p);
        jn::memory::free(p);
    }
}

void BM_MallocFree(benchmark::State& state)
{
    const size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        void* p = std::malloc(size);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}

void BM_AlignedAllocFree(benchmark::State& state)
{
    const size_t align = static_cast<size_t>(state.range(1));
    const size_t size = (static_cast<size_t>(state.range(0)) + align - 1) / align * align;
    for (auto _ : state) {
        void* p = std::aligned_alloc(align, size);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}

void sizes(benchmark::internal::Benchmark* b)
{
    for (int64_t size : {64, 4096, 1 << 20})
        for (int64_t align : {16, 256})
            b->Args({size, align});
}

// Many live blocks at once, freed in allocation order.
void BM_JnBatch(benchmark::State& state)
{
    void* blocks[256];
    for (auto _ : state) {
        for (void*& p : blocks)
            p = jn::memory::alloc(static_cast<u32>(state.range(0)), 16);
        for (void* p : blocks)
            jn::memory::free(p);
    }
    state.SetItemsProcessed(state.iterations() * 256);
}

void BM_MallocBatch(benchmark::State& state)
{
    void* blocks[256];
    for (auto _ : state) {
        for (void*& p : blocks)
            p = std::malloc(static_cast<size_t>(state.range(0)));
        for (void* p : blocks)
            std::free(p);
    }
    state.SetItemsProcessed(state.iterations() * 256);
}

// One turn of each kind of work, for the paired rows below.
void allocFreeTurn(void* (*take)(size_t), void (*give)(void*), size_t size)
{
    void* p = take(size);
    benchmark::DoNotOptimize(p);
    give(p);
}

void batchTurn(void* (*take)(size_t), void (*give)(void*), size_t size)
{
    void* blocks[256];
    for (void*& p : blocks)
        p = take(size);
    benchmark::DoNotOptimize(blocks);
    for (void* p : blocks)
        give(p);
}

void* jnTake(size_t size) { return jn::memory::alloc(static_cast<u32>(size), 16); }
void jnGive(void* p) { jn::memory::free(p); }
void* mallocTake(size_t size) { return std::malloc(size); }
void mallocGive(void* p) { std::free(p); }

constexpr int kPairBlocks = 200;

// jn::memory against malloc side by side: short blocks of each in turns, so
// that a spell in which the machine slows this core (they come and go for
// seconds at a time here) falls on both alike, where the separate rows above
// are taken seconds apart; each figure is the median over its blocks, in
// nanoseconds per turn, and the ratio is jn's over malloc's.
void pairedAgainstMalloc(benchmark::State& state, void (*turn)(void* (*)(size_t), void (*)(void*), size_t), int turns)
{
    const size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state)
        turn(&jnTake, &jnGive, size);
    std::vector<double> jn, heap;
    auto block = [&](void* (*take)(size_t), void (*give)(void*), std::vector<double>& out) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < turns; ++i)
            turn(take, give, size);
        const std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
        out.push_back(spent.count() / turns);
    };
    for (int i = 0; i < kPairBlocks; ++i) {
        block(&jnTake, &jnGive, jn);
        block(&mallocTake, &mallocGive, heap);
    }
    auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + std::ptrdiff_t(v.size() / 2), v.end());
        return v[v.size() / 2];
    };
    const double a = median(jn);
    const double b = median(heap);
    // Averaged over the threads of a multi-threaded row.
    state.counters["jn_ns"] = benchmark::Counter(a, benchmark::Counter::kAvgThreads);
    state.counters["malloc_ns"] = benchmark::Counter(b, benchmark::Counter::kAvgThreads);
    state.counters["ratio"] = benchmark::Counter(b > 0 ? a / b : 0, benchmark::Counter::kAvgThreads);
}

void BM_JnAgainstMallocAllocFree(benchmark::State& state) { pairedAgainstMalloc(state, &allocFreeTurn, 2000); }
void BM_JnAgainstMallocBatch(benchmark::State& state) { pairedAgainstMalloc(state, &batchTurn, 20); }

} // namespace

BENCHMARK(BM_JnAllocFree)->Apply(sizes);
BENCHMARK(BM_MallocFree)->Apply(sizes);
BENCHMARK(BM_AlignedAllocFree)->Apply(sizes);
BENCHMARK(BM_JnBatch)->Arg(64)->Arg(4096);
BENCHMARK(BM_MallocBatch)->Arg(64)->Arg(4096);
BENCHMARK(BM_JnAllocFree)->Args({64, 16})->Threads(4);
BENCHMARK(BM_MallocFree)->Args({64, 16})->Threads(4);
BENCHMARK(BM_JnAgainstMallocAllocFree)->Arg(64)->Threads(1)->Threads(4);
BENCHMARK(BM_JnAgainstMallocBatch)->Arg(64);

BENCHMARK_MAIN();
