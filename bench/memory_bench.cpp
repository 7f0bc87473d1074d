// jn::memory::alloc/free against the C heap they sit on, for the sizes and
// alignments the engine asks for (file data, textures, pools, the frame arena).
#include "Core/Memory/juniper/jnMemory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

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

} // namespace

BENCHMARK(BM_JnAllocFree)->Apply(sizes);
BENCHMARK(BM_MallocFree)->Apply(sizes);
BENCHMARK(BM_AlignedAllocFree)->Apply(sizes);
BENCHMARK(BM_JnBatch)->Arg(64)->Arg(4096);
BENCHMARK(BM_MallocBatch)->Arg(64)->Arg(4096);
BENCHMARK(BM_JnAllocFree)->Args({64, 16})->Threads(4);
BENCHMARK(BM_MallocFree)->Args({64, 16})->Threads(4);

BENCHMARK_MAIN();
