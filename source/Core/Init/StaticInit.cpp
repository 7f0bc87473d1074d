// The platform's globals that are built before main, in the order of
// Core/Init/InitOrder.h. The allocator refers to this file (through its lock),
// so every program that allocates keeps it, and this file refers to the
// activation-queue globals, so they come along.

#include "Core/App/PlatformGlobals.h"
#include "Core/Init/InitOrder.h"
#include "Core/Memory/juniper/MemoryLock.h"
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

// 1.
VW_INIT_ORDER(VW_INIT_PERF_FREQUENCY) static PerfFrequencyInit s_perfFrequencyInit;
// 2.
std::mutex g_memoryLock;
// 3. the log file name: a constant of the log (jnLog.cpp).
// 4. to 7. graphics tables, Pixie tables, pad state, sound records: built in
//    their own files with the priorities InitOrder.h reserves for them.
// 8. the standard library's error categories: its own.
// 9.
VW_INIT_ORDER(VW_INIT_RANDOM) CRandom g_random(CRandom::kDefaultSeed);
// 10. g_activateQueueMutex and g_activateQueue (PlatformGlobals.cpp).
[[gnu::used]] static const void* const kActivateQueueGlobals[] = {&g_activateQueueMutex, &g_activateQueue};
