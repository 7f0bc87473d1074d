#pragma once
// The virtual vertical blank: a thread, "VirtualVBlankIntr", that raises a
// counter once per frame period (1 / g_frameRate seconds) on the performance
// counter, calls the graphics manager's callback while calls are pending, and
// runs the small ring of deferred copies. The frame loop and the graphics flip
// wait for the counter to change.

#include "Core/Types.h"

#include <atomic>

class CThread;

using VBlankCallback = void (*)();

// Performance-counter frequency, read once before main.
extern u64 g_perfFrequency;
// The last value getPerfCounter read.
extern std::atomic<u64> g_perfCounter;
// Frames per second; sets the timer's period from the next tick on.
extern std::atomic<u32> g_frameRate;
// Ticks since the timer started.
extern std::atomic<u64> g_vblankCount;
// Raised with g_vblankCount; the graphics manager's callback clears it after a flip.
extern std::atomic<u64> g_vblanksSinceFlip;
// Installed by the graphics manager's device start; null until then.
extern std::atomic<VBlankCallback> g_vblankCallback;
// Callback calls still due; the graphics flip raises it, the timer lowers it.
extern std::atomic<i32> g_vblankCallbackPending;
// The timer thread, null while the timer is stopped.
extern CThread* g_vblankThread;

// QueryPerformanceCounter, kept in g_perfCounter and returned.
u64 getPerfCounter();

// Clears the counters and the copy ring, starts "VirtualVBlankIntr", then
// clears the callback. False when the thread could not be created (or the
// timer already runs).
bool startVirtualVBlank();
// Asks the thread to stop, wakes it, joins it and deletes its object. Threads
// blocked in waitVBlank return.
void stopVirtualVBlank();
// Blocks until g_vblankCount differs from its value on entry. Returns at once
// when the timer is not running, so nothing waits for a tick that cannot come.
void waitVBlank();

// Queues a copy that the timer thread runs on its next tick (unless the
// platform quit flag is set). False when the ring's 8 entries are all taken.
bool queueVBlankCopy(void* dst, const void* src, u32 size);
