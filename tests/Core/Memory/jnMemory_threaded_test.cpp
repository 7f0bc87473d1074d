// jn::memory from several threads at once, without a lock of its own: blocks
// stay apart and aligned, and a block made on one thread may end on another.
#include "Core/Memory/juniper/jnMemory.h"

#include "Core/Thread/CThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

struct Block {
    u8* p;
    u32 size;
    u8 stamp;
};

std::atomic<int> g_faults{0};
std::mutex g_mailLock;
std::vector<Block> g_mail;

// A block whose bytes changed since it was stamped was handed out twice at once.
void check(const Block& b)
{
    for (u32 i = 0; i < b.size; ++i) {
        if (b.p[i] != b.stamp) {
            g_faults.fetch_add(1);
            return;
        }
    }
}

unsigned churn(void* arg)
{
    const auto id = static_cast<u32>(reinterpret_cast<std::uintptr_t>(arg));
    const u32 sizes[] = {1, 24, 64, 200, 4096, 70000};
    const u32 aligns[] = {1, 16, 64, 256};
    std::vector<Block> held;
    for (u32 i = 0; i < 4000; ++i) {
        const u32 size = sizes[(i + id) % 6];
        const u32 align = aligns[(i / 6 + id) % 4];
        auto* p = static_cast<u8*>(jn::memory::alloc(size, align));
        if (!p || reinterpret_cast<std::uintptr_t>(p) % align != 0) {
            g_faults.fetch_add(1);
            continue;
        }
        const Block b{p, size, u8(id * 16 + i % 16)};
        std::memset(p, b.stamp, size);
        held.push_back(b);
        if (held.size() < 64)
            continue;
        // Every other block ends on whichever thread picks it from the mail.
        std::vector<Block> picked;
        {
            std::lock_guard<std::mutex> lock(g_mailLock);
            g_mail.push_back(held.back());
            picked.swap(g_mail);
        }
        held.pop_back();
        for (const Block& m : picked) {
            check(m);
            jn::memory::free(m.p);
        }
        check(held.front());
        jn::memory::free(held.front().p);
        held.erase(held.begin());
    }
    for (const Block& b : held) {
        check(b);
        jn::memory::free(b.p);
    }
    return 0;
}

TEST(JnMemoryThreads, FourThreadsAllocateAndFreeEachOthersBlocks)
{
    std::vector<std::unique_ptr<CThread>> threads;
    for (std::uintptr_t id = 1; id <= 4; ++id)
        threads.push_back(std::make_unique<CThread>(&churn, reinterpret_cast<void*>(id), 0, true, "alloc"));
    for (auto& t : threads)
        t->join();
    for (const Block& m : g_mail) {
        check(m);
        jn::memory::free(m.p);
    }
    g_mail.clear();
    EXPECT_EQ(g_faults.load(), 0);
}

} // namespace
