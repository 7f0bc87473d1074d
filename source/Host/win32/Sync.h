#pragma once
// Mutexes, semaphores and events. Names are kept for diagnostics only: the
// objects live inside this process and nothing outside can open them.
// Mutexes are recursive for their owning thread, as on the original system.

#include "Host/win32/Types.h"

namespace win32 {

HANDLE CreateMutexA(void* attributes, BOOL initialOwner, const char* name);
BOOL ReleaseMutex(HANDLE mutex);

HANDLE CreateSemaphoreA(void* attributes, LONG initialCount, LONG maximumCount, const char* name);
// Fails (FALSE, ERROR_TOO_MANY_POSTS) when the count would pass the maximum.
BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount);

HANDLE CreateEventA(void* attributes, BOOL manualReset, BOOL initialState, const char* name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);

// Works on mutexes, semaphores, events and threads (a thread signals when it ends).
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
BOOL CloseHandle(HANDLE object);

DWORD GetLastError();
void SetLastError(DWORD error);

// The name an object was created with ("" when none).
const char* objectName(HANDLE object);

} // namespace win32

namespace host::test {

// The next `count` creations of synchronisation objects fail (return null).
void failNextSyncCreations(int count);
// Live kernel objects (mutexes, semaphores, events, threads) in the process.
int liveKernelObjects();

} // namespace host::test
