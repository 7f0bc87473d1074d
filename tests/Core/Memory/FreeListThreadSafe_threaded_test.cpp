/*
 * Four threads allocate from and free to the one static pool for Item at the same time. Each
 * stamps its items with its own id and counts a clash if the stamp has changed when the item goes
 * back. The total is read after all threads are joined.
 */
#include "Core/Memory/FreeListThreadSafe.h"

#include "Core/Thread/CThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace {

struct Item {
    std::uintptr_t owner;
    std::uintptr_t serial;
};

std::atomic<int> g_clashes{0};

// Each thread keeps a handful of items, stamps them and checks the stamp
// before giving them back: an item handed to two threads at once shows.
unsigned churn(void* arg)
{
    auto owner = reinterpret_cast<std::uintptr_t>(arg);
    std::vector<Item*> held;
    for (std::uintptr_t i = 0; i < 20000; ++i) {
        auto* item = static_cast<Item*>(poolAlloc<Item>());
        item->owner = owner;
        item->serial = i;
        held.push_back(item);
        // Two items in three are kept until 300 are held, after about 450 rounds; from then on
        // each round returns one. Taking the middle item mixes the order in which items are freed.
        if (held.size() > 300 || i % 3 == 0) {
            Item* back = held[held.size() / 2];
            if (back->owner != owner)
                g_clashes.fetch_add(1);
            held.erase(held.begin() + static_cast<std::ptrdiff_t>(held.size() / 2));
            poolFree<Item>(back);
        }
    }
    for (Item* item : held) {
        if (item->owner != owner)
            g_clashes.fetch_add(1);
        poolFree<Item>(item);
    }
    return 0;
}

TEST(FreeListThreadSafeThreads, StaticPoolServesSeveralThreads)
{
    std::vector<std::unique_ptr<CThread>> threads;
    // The id travels as the pointer value itself and is never dereferenced.
    for (std::uintptr_t id = 1; id <= 4; ++id)
        threads.push_back(std::make_unique<CThread>(&churn, reinterpret_cast<void*>(id), 0, true, "pool"));
    for (auto& t : threads)
        t->join();
    EXPECT_EQ(g_clashes.load(), 0);
}

} // namespace
