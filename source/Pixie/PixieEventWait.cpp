#include "Pixie/PixieEventWait.h"

#include <chrono>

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

void pixieSpinThenWait(CEventFlag& event)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(kPixieSpinMicroseconds);
    do {
        if (event.waitFor(0))
            return;
        cpuPause();
    } while (std::chrono::steady_clock::now() < deadline);
    event.wait();
}
