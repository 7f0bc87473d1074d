/*
 * Keeps, per call kind, a pending failure and a call count in one table under one mutex; tests arm
 * and read it, and injectedFailure consults it and counts the call.
 */
#include "Host/d3d10/GfxFaults.h"

#include "Host/d3d10/D3D10States.h"

#include <array>
#include <mutex>

namespace {

struct Fault {
    win32::HRESULT result = 0;
    int remaining = 0;
    int calls = 0;
};

std::mutex g_faultMutex;
std::array<Fault, std::size_t(host::test::GfxCall::Count)> g_faults;

} // namespace

namespace host::test {

void failGfxCall(GfxCall call, win32::HRESULT result, int count)
{
    std::lock_guard lock(g_faultMutex);
    Fault& f = g_faults[std::size_t(call)];
    f.result = result;
    f.remaining = count;
}

void resetGfxFaults()
{
    // The mutex stays held across failDepthStencilStates, so that function must not call back into
    // this table.
    std::lock_guard lock(g_faultMutex);
    g_faults = {};
    failDepthStencilStates(0, 0);
}

int gfxCallCount(GfxCall call)
{
    std::lock_guard lock(g_faultMutex);
    return g_faults[std::size_t(call)].calls;
}

} // namespace host::test

namespace host::gfx {

// Armed with a count of 2, a call fails twice and then gets 0, with three calls counted.
win32::HRESULT injectedFailure(host::test::GfxCall call)
{
    std::lock_guard lock(g_faultMutex);
    Fault& f = g_faults[std::size_t(call)];
    ++f.calls;
    if (f.remaining <= 0)
        return 0;
    --f.remaining;
    return f.result;
}

} // namespace host::gfx
