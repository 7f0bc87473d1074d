#include "Host/win32/Time.h"

#include "Host/host/Clock.h"

namespace win32 {

BOOL QueryPerformanceCounter(LARGE_INTEGER* counter)
{
    if (!counter)
        return FALSE;
    counter->QuadPart = host::nowNs();
    return TRUE;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency)
{
    if (!frequency)
        return FALSE;
    frequency->QuadPart = 1'000'000'000;
    return TRUE;
}

long crtClock()
{
    // Counted from the process start on the clock in force, so a manual clock
    // in a test gives the elapsed time it was driven to.
    host::Clock& c = host::clock();
    std::int64_t elapsed = c.nowNs() - c.startNs();
    return elapsed < 0 ? 0 : static_cast<long>(elapsed / 1'000'000);
}

} // namespace win32
