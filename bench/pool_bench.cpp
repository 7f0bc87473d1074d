// FreeListThreadSafe (through its locked wrappers) against new/delete for the
// items the engine pools: link nodes, and the graphics layer's keep-alive
// holders, shader-constant blocks and index buffers. The pools are the very
// ones the engine uses; the baseline allocates blocks of the same size.
#include "Core/Memory/FreeListThreadSafe.h"
#include "Core/Memory/LinkNode.h"
#include "Graphics/CGraConstBlock.h"
#include "Graphics/CGraIndexBuffer.h"
#include "Graphics/DrawContext/CKeepAlive.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

// A plain block of T's size and alignment, for the new/delete baseline.
template <class T>
struct SizedLike {
    alignas(T) unsigned char bytes[sizeof(T)];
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
BENCHMARK(BM_PoolAllocFree<CKeepAlive>)->Arg(200)->Arg(2000);
BENCHMARK(BM_NewDelete<SizedLike<CKeepAlive>>)->Arg(200)->Arg(2000);
BENCHMARK(BM_PoolAllocFree<CPooledConstBlock>)->Arg(200)->Arg(2000);
BENCHMARK(BM_NewDelete<SizedLike<CPooledConstBlock>>)->Arg(200)->Arg(2000);
BENCHMARK(BM_PoolAllocFree<CGraIndexBuffer>)->Arg(200)->Arg(2000);
BENCHMARK(BM_NewDelete<SizedLike<CGraIndexBuffer>>)->Arg(200)->Arg(2000);

BENCHMARK_MAIN();
