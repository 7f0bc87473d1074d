// FreeListThreadSafe (through its locked wrappers) against new/delete for the
// item sizes the engine pools: link nodes, keep-alive holders and shader-constant blocks.
#include "Core/Memory/FreeListThreadSafe.h"
#include "Core/Memory/LinkNode.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct KeepAliveSized {
    void* vtable;
    void* object;
};
struct ConstBlockSized {
    unsigned char bytes[1072];
};

template <class T>
void BM_PoolAllocFree(benchmark::State& state)
{
    std::vector<void*> items(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (void*& p : items)
            p = poolAlloc<T>();
        for (void* p : items)
            poolFree<T>(p);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

template <class T>
void BM_NewDelete(benchmark::State& state)
{
    std::vector<T*> items(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (T*& p : items) {
            p = new T;
            benchmark::DoNotOptimize(p);
        }
        for (T* p : items)
            delete p;
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

} // namespace

// 200 live items fit the first page; 2000 walk a chain of pages.
BENCHMARK(BM_PoolAllocFree<LinkNode>)->Arg(200)->Arg(2000);
BENCHMARK(BM_NewDelete<LinkNode>)->Arg(200)->Arg(2000);
BENCHMARK(BM_PoolAllocFree<KeepAliveSized>)->Arg(200)->Arg(2000);
BENCHMARK(BM_NewDelete<KeepAliveSized>)->Arg(200)->Arg(2000);
BENCHMARK(BM_PoolAllocFree<ConstBlockSized>)->Arg(200)->Arg(2000);
BENCHMARK(BM_NewDelete<ConstBlockSized>)->Arg(200)->Arg(2000);

BENCHMARK_MAIN();
