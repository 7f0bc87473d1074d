#pragma once
// Threads: created suspended or running, waited on through their handle.

#include "Host/win32/Types.h"

namespace win32 {

using ThreadEntry = unsigned (*)(void*);

// Starts `entry(arg)` on a new thread; with CREATE_SUSPENDED it waits for
// ResumeThread. `stackSize` is a minimum (0 = default); it is rounded up to
// what the system and the sanitizers need. Returns null on failure.
HANDLE _beginthreadex(void* security, unsigned stackSize, ThreadEntry entry, void* arg, unsigned flags,
    unsigned* threadId);
DWORD ResumeThread(HANDLE thread);
BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode);

// Gives up the rest of the time slice for 0, else sleeps on the Host clock.
void Sleep(DWORD milliseconds);

} // namespace win32

namespace host::test {

// The next `count` thread creations fail.
void failNextThreadCreations(int count);

} // namespace host::test
