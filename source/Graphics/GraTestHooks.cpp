/*
 * A one-shot flag that one call arms and the other consumes.
 */
#include "Graphics/GraTestHooks.h"

#include <atomic>

namespace {
std::atomic<bool> g_failModeList{false};
}

namespace gratest {

void failNextModeListAlloc()
{
    g_failModeList = true;
}

bool takeModeListAllocFailure()
{
    // Reads and clears in one atomic step, so a single caller gets the failure.
    return g_failModeList.exchange(false);
}

} // namespace gratest
