#include "Host/win32/Time.h"

#include "Host/host/Clock.h"

namespace win32 {
namespace {
const std::int64_t g_processStartNs = host::nowNs();
}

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
    std::int64_t elapsed = host::nowNs() - g_processStartNs;
    return elapsed < 0 ? 0 : static_cast<long>(elapsed / 1'000'000);
}

} // namespace win32
