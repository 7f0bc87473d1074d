#include "Pixie/PixieEventWait.h"

#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// Eases the core for a sibling hyper-thread and saves power while spinning.
inline void cpuPause()
{
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

} // namespace

PixieSpinDeadline pixieSpinDeadline(u32 microseconds)
{
    return std::chrono::steady_clock::now() + std::chrono::microseconds(microseconds);
}

void pixieSpinThenWait(CEventFlag& event, PixieSpinDeadline spinUntil)
{
    // Past the first stretch each turn also yields: on a busy machine the
    // thread this one waits for may be queued on this very core, and a spin
    // that held the core would keep it from running; on an idle core the
    // yield comes straight back.
    const auto yieldFrom = std::chrono::steady_clock::now() + std::chrono::microseconds(kPixieSpinMicroseconds);
    for (;;) {
        if (event.waitFor(0))
            return;
        cpuPause();
        const auto now = std::chrono::steady_clock::now();
        if (now >= spinUntil)
            break;
        if (now >= yieldFrom)
            std::this_thread::yield();
    }
    event.wait();
}

void pixieSpinThenWait(CEventFlag& event, u32 microseconds) { pixieSpinThenWait(event, pixieSpinDeadline(microseconds)); }
