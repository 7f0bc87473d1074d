#pragma once
// A manual clock lined up on a millisecond edge of the process clock, so a
// frame that advances it by N ms measures exactly N ms, and a hook table that
// is put back after the test.

#include "framework/App/SystemHooks.h"
#include "Host/host/Clock.h"
#include "Host/win32/Time.h"

#include <cstdint>

namespace vwtest {

class AlignedManualClock {
public:
    AlignedManualClock() : m_clock(host::nowNs())
    {
        // Find the first nanosecond at which clock() moves on.
        std::int64_t lo = m_clock->nowNs();
        long base = win32::crtClock();
        std::int64_t hi = lo + 1'000'000;
        while (lo < hi) {
            std::int64_t mid = lo + (hi - lo) / 2;
            m_clock->setNs(mid);
            if (win32::crtClock() > base)
                hi = mid;
            else
                lo = mid + 1;
        }
        m_clock->setNs(lo);
    }
    void advanceMs(std::int64_t ms) { m_clock->advanceNs(ms * 1'000'000); }

private:
    host::test::ScopedManualClock m_clock;
};

class ScopedHooks {
public:
    ScopedHooks() : m_saved(g_systemHooks) { g_systemHooks = SystemHooks{}; }
    ~ScopedHooks() { g_systemHooks = m_saved; }

private:
    SystemHooks m_saved;
};

} // namespace vwtest
