// CLinkBlockHeap against malloc/free for a mixed workload: blocks of varied
// sizes and alignments, freed out of order, with a bounded number alive.
#include "Core/Memory/CLinkBlockHeap.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Replays one fixed list of allocations against the custom heap and against the C library.
// workload builds the list from a constant seed, so both benchmarks see the same sizes, alignments
// and choices of victim. Each keeps at most kWindow blocks alive and frees the chosen one before
// it allocates the next.
struct Op {
    u32 size;
    u32 align;
    u32 victim; // which live block to free when the window is full
};

std::vector<Op> workload()
{
    std::mt19937 rng(2024);
    std::vector<Op> ops(4096);
    const u32 aligns[] = {16, 16, 64, 256};
    for (Op& op : ops) {
        u32 r = rng() % 100;
        // Small blocks of 16 to 527 bytes come 70% of the time, 1024 to 17407 bytes 25%, and 65536
        // to 196607 bytes 5%.
        op.size = r < 70 ? 16 + rng() % 512 : (r < 95 ? 1024 + rng() % 16384 : 65536 + rng() % 131072);
        op.align = aligns[rng() % 4];
        op.victim = rng();
    }
    return ops;
}

constexpr size_t kWindow = 64;

void BM_LinkBlockHeap(benchmark::State& state)
{
    const std::vector<Op> ops = workload();
    std::vector<unsigned char> region(16u << 20);
    CLinkBlockHeap heap;
    heap.init(region.data(), static_cast<u32>(region.size()));
    // Kept across iterations, so later ones start with the window already filled by the one
    // before.
    std::vector<void*> live;
    for (auto _ : state) {
        for (const Op& op : ops) {
            if (live.size() == kWindow) {
                // The last block takes the victim's place, so removal costs the same anywhere:
                // victim 130 with 64 alive frees index 2.
                size_t i = op.victim % live.size();
                heap.free(live[i]);
                live[i] = live.back();
                live.pop_back();
            }
            void* p = heap.alloc(op.size, op.align);
            benchmark::DoNotOptimize(p);
            if (p)
                live.push_back(p);
        }
    }
    for (void* p : live)
        heap.free(p);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ops.size()));
}

void BM_Malloc(benchmark::State& state)
{
    const std::vector<Op> ops = workload();
    std::vector<void*> live;
    for (auto _ : state) {
        for (const Op& op : ops) {
            if (live.size() == kWindow) {
                size_t i = op.victim % live.size();
                std::free(live[i]);
                live[i] = live.back();
                live.pop_back();
            }
            // aligned_alloc wants a size that is a multiple of the alignment, so it is rounded up:
            // 100 bytes at 64 become 128.
            void* p = std::aligned_alloc(op.align, (op.size + op.align - 1) / op.align * op.align);
            benchmark::DoNotOptimize(p);
            live.push_back(p);
        }
    }
    for (void* p : live)
        std::free(p);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ops.size()));
}

} // namespace

BENCHMARK(BM_LinkBlockHeap);
BENCHMARK(BM_Malloc);

BENCHMARK_MAIN();
