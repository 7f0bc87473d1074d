// Threads refilling at the same time get chunks of their own.
#include "Graphics/CGraFrameArena.h"
#include "Pixie/PixieScratch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

// Three threads refill their scratch streams eight times each and record the first address from
// both streams, which are gathered after the joins and searched for nulls and repeats.
TEST(PixieScratchThreads, ConcurrentRefillsGetDistinctChunks)
{
    g_graFrameArena = new CGraFrameArena(2, 5);
    constexpr int kThreads = 3, kRefills = 8;
    std::vector<uintptr_t> chunks[kThreads];
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The index is captured by value because the loop changes it; each thread appends only to
        // its own vector, so no lock is needed.
        threads.emplace_back([&chunks, t] {
            for (int i = 0; i < kRefills; ++i) {
                pixieScratchRefill();
                chunks[t].push_back(reinterpret_cast<uintptr_t>(pixieScratchAllocA(128, 64)));
                chunks[t].push_back(reinterpret_cast<uintptr_t>(pixieScratchAllocB(128, 64)));
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    std::vector<uintptr_t> all;
    for (auto& c : chunks)
        all.insert(all.end(), c.begin(), c.end());
    EXPECT_EQ(std::count(all.begin(), all.end(), 0u), 0);
    std::sort(all.begin(), all.end());
    // Sorting made equal addresses neighbours, so one pass finds a repeat among the 3 * 8 * 2 =
    // 48.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    pixieScratchForget();
    delete g_graFrameArena;
    g_graFrameArena = nullptr;
}
