#pragma once
// The performance counter and the C runtime's clock, both on the Host clock.

#include "Host/win32/Types.h"

namespace win32 {

// Ticks are nanoseconds: the frequency is 1e9.
BOOL QueryPerformanceCounter(LARGE_INTEGER* counter);
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

// The C runtime's clock() as it behaves on the original system: milliseconds
// elapsed since the process started (not processor time). CLOCKS_PER_SEC is 1000.
long crtClock();
constexpr long CRT_CLOCKS_PER_SEC = 1000;

} // namespace win32
