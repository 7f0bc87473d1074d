#pragma once
// The order in which the engine's globals are built before main runs.
//
// Globals whose construction does work (reads the clock, seeds, creates a
// kernel object) carry one of these priorities, so they run in this order
// whatever the link order of their files, and before every global without a
// priority. Lower numbers run first; each step has a number of its own because
// the order of equal priorities in different files is not fixed.
//
// Globals that are constant-initialised (plain tables cleared to zero, atomics,
// std::mutex, empty vectors) exist before any of this runs and need no number.

#define VW_INIT_ORDER(step) __attribute__((init_priority(step)))

// 1. The performance-counter frequency (Core/Init/StaticInit.cpp).
#define VW_INIT_PERF_FREQUENCY 1001
// 2. The allocator's lock (a std::mutex: constant-initialised, listed for the order).
#define VW_INIT_MEMORY_LOCK 1002
// 3. The log file name (a constant text: constant-initialised, listed for the order).
#define VW_INIT_LOG_FILE_NAME 1003
// 4. Graphics: the two tables of constant-block references and the shared index-buffer reference.
#define VW_INIT_GRAPHICS_TABLES 1004
// 5. Pixie: the program table and the region nodes of the node pool.
#define VW_INIT_PIXIE_TABLES 1005
// 6. The pad state record.
#define VW_INIT_PAD_STATE 1006
// 7. The records of the sound streaming.
#define VW_INIT_SOUND_RECORDS 1007
// 8. (the standard library's error categories: built by the library itself)
// 9. The random source, seeded (Core/Init/StaticInit.cpp).
#define VW_INIT_RANDOM 1009
// 10. The window-activation queue's mutex, then its storage (Core/App/PlatformGlobals.cpp).
//     Nothing before it creates a mutex, so it carries mutex number 0.
#define VW_INIT_ACTIVATE_QUEUE 1010
