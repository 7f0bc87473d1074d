// The platform's globals that are built before main, in the order of
// Core/Init/InitOrder.h. A program keeps this file when it uses one of its
// globals, and this file refers to the activation-queue globals, so they come
// along.

#include "Core/App/PlatformGlobals.h"
#include "Core/Init/InitOrder.h"
#include "Core/Random/CRandom.h"
#include "Core/Timer/VirtualVBlank.h"
#include "Host/win32/Time.h"

u64 g_perfFrequency = 0;

namespace {
struct PerfFrequencyInit {
    PerfFrequencyInit()
    {
        win32::LARGE_INTEGER f;
        win32::QueryPerformanceFrequency(&f);
        g_perfFrequency = static_cast<u64>(f.QuadPart);
    }
};
} // namespace

// The performance-counter frequency comes first.
VW_INIT_ORDER(VW_INIT_PERF_FREQUENCY) static PerfFrequencyInit s_perfFrequencyInit;
// Then, elsewhere: nothing of the allocator (it takes no lock); the log file
// name, a constant of the log (jnLog.cpp); the graphics tables, Pixie tables,
// pad state and sound records, built in their own files with the priorities
// InitOrder.h reserves for them; the standard library's error categories.
// The random source with its fixed seed.
VW_INIT_ORDER(VW_INIT_RANDOM) CRandom g_random(CRandom::kDefaultSeed);
// Last, g_activateQueueMutex and g_activateQueue (PlatformGlobals.cpp).
[[gnu::used]] static const void* const kActivateQueueGlobals[] = {&g_activateQueueMutex, &g_activateQueue};
