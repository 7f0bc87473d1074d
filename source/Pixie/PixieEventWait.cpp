#include "Pixie/PixieEventWait.h"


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
    do {
        if (event.waitFor(0))
            return;
        cpuPause();
    } while (std::chrono::steady_clock::now() < spinUntil);
    event.wait();
}

void pixieSpinThenWait(CEventFlag& event, u32 microseconds) { pixieSpinThenWait(event, pixieSpinDeadline(microseconds)); }
