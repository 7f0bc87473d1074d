/*
 * Runs a software frame clock on its own thread. The thread compares the performance counter with
 * the next due time and calls tick, which raises the counters, makes a pending callback, drains
 * the copy ring and then wakes the threads in waitVBlank. The ring has its own mutex, and the
 * counters are atomic.
 */
#include "Core/Timer/VirtualVBlank.h"

#include "Core/App/PlatformGlobals.h"
#include "Core/Thread/CThread.h"
#include "Host/host/Clock.h"
#include "Host/win32/Time.h"

#include <condition_variable>
#include <cstring>
#include <mutex>

// g_perfFrequency is built with the other early globals (Core/Init/StaticInit.cpp).
std::atomic<u64> g_perfCounter{0};
std::atomic<u32> g_frameRate{60};
std::atomic<u64> g_vblankCount{0};
std::atomic<u64> g_vblanksSinceFlip{0};
std::atomic<VBlankCallback> g_vblankCallback{nullptr};
std::atomic<i32> g_vblankCallbackPending{0};
CThread* g_vblankThread = nullptr;

namespace {

constexpr u32 kStackSize = 16384;
constexpr i32 kCopySlots = 8;

struct DeferredCopy {
    void* dst;
    const void* src;
    u32 size;
};

std::mutex g_copyMutex;
DeferredCopy g_copyRing[kCopySlots];
// Running indices, not wrapped ones: the entries from g_copyRead up to g_copyWrite are queued, and
// the remainder by 8 gives the place, so index 9 is entry 1.
i32 g_copyWrite = 0;
i32 g_copyRead = 0;

std::atomic<bool> g_stopRequested{false};
std::atomic<bool> g_running{false};
// Wakes waitVBlank on every tick and when the timer stops.
std::mutex g_tickMutex;
std::condition_variable g_tickCv;

i64 perfTicksToNs(u64 ticks)
{
    u64 frequency = g_perfFrequency ? g_perfFrequency : 1;
    // The product needs 128 bits: at 10,000,000 ticks per second, ticks times 1e9 would pass 64
    // bits after about half an hour.
    return static_cast<i64>(static_cast<unsigned __int128>(ticks) * 1'000'000'000u / frequency);
}

void runDeferredCopies()
{
    std::lock_guard<std::mutex> lock(g_copyMutex);
    for (i32 i = g_copyRead; i < g_copyWrite; ++i) {
        const DeferredCopy& c = g_copyRing[i % kCopySlots];
        std::memcpy(c.dst, c.src, c.size);
    }
    g_copyRead = g_copyWrite;
    // Both indices drop by 8 together, which keeps them small without changing their places: 9 and
    // 9 become 1 and 1.
    if (g_copyRead > kCopySlots) {
        g_copyRead -= kCopySlots;
        g_copyWrite -= kCopySlots;
    }
}

void tick()
{
    g_vblankCount.fetch_add(1);
    g_vblanksSinceFlip.fetch_add(1);
    // At most one call is made per tick, and the count drops only after the callback returns. With
    // no callback installed the count stays as it is.
    if (g_vblankCallbackPending.load() > 0) {
        if (VBlankCallback callback = g_vblankCallback.load()) {
            callback();
            g_vblankCallbackPending.fetch_sub(1);
        }
    }
    if (!g_quitRequested.load())
        runDeferredCopies();
    { std::lock_guard<std::mutex> lock(g_tickMutex); }
    // Passing through g_tickMutex first means a waiter that has just tested its condition is
    // already blocked, so it cannot miss this notify.
    g_tickCv.notify_all();
}

// Tick k is due at start + k periods: the schedule does not drift, and a
// thread that was held up catches up with one tick per turn. Between ticks it
// sleeps on the Host clock until the next one is due (or a stop is asked).
unsigned vblankThreadMain(void*)
{
    u64 last = getPerfCounter();
    while (!g_stopRequested.load()) {
        u64 now = getPerfCounter();
        u32 rate = g_frameRate.load();
        // The period is in whole counter ticks: 10,000,000 per second at rate 60 gives 166,666. A
        // rate of 0 counts as 1 to avoid dividing by zero.
        u64 period = g_perfFrequency / (rate ? rate : 1);
        if (last + period > now) {
            host::sleepUntilNs(perfTicksToNs(last + period), g_stopRequested);
            continue;
        }
        tick();
        last += period;
    }
    return 0;
}

} // namespace

u64 getPerfCounter()
{
    win32::LARGE_INTEGER c;
    win32::QueryPerformanceCounter(&c);
    u64 value = static_cast<u64>(c.QuadPart);
    g_perfCounter.store(value);
    return value;
}

bool startVirtualVBlank()
{
    if (g_vblankThread)
        return false;
    g_vblankCount = 0;
    g_vblanksSinceFlip = 0;
    {
        std::lock_guard<std::mutex> lock(g_copyMutex);
        g_copyWrite = 0;
        g_copyRead = 0;
    }
    g_stopRequested = false;
    g_running = true;
    g_vblankThread = new CThread(&vblankThreadMain, nullptr, kStackSize, true, "VirtualVBlankIntr");
    if (!g_vblankThread->started()) {
        delete g_vblankThread;
        g_vblankThread = nullptr;
        g_running = false;
        return false;
    }
    // A callback installed before this point is dropped, so it has to be set after this function
    // returns.
    g_vblankCallback = nullptr;
    return true;
}

void stopVirtualVBlank()
{
    if (!g_vblankThread)
        return;
    // The flag goes up before the wake; a thread woken first could find no stop request and sleep
    // again.
    g_stopRequested = true;
    host::wakeSleepers();
    g_vblankThread->join();
    delete g_vblankThread;
    g_vblankThread = nullptr;
    g_running = false;
    { std::lock_guard<std::mutex> lock(g_tickMutex); }
    g_tickCv.notify_all();
}

void waitVBlank()
{
    // Read before the mutex is taken, so a tick that arrives in between already satisfies the
    // wait.
    u64 seen = g_vblankCount.load();
    std::unique_lock<std::mutex> lock(g_tickMutex);
    g_tickCv.wait(lock, [seen] { return g_vblankCount.load() != seen || !g_running.load(); });
}

bool queueVBlankCopy(void* dst, const void* src, u32 size)
{
    std::lock_guard<std::mutex> lock(g_copyMutex);
    if (g_copyWrite - g_copyRead >= kCopySlots)
        return false;
    // Only the pointers are stored, so both buffers must stay valid until the copy has run.
    g_copyRing[g_copyWrite % kCopySlots] = DeferredCopy{dst, src, size};
    ++g_copyWrite;
    return true;
}
