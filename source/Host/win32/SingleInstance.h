#pragma once
// The one object that reaches across processes: the single-instance mutex,
// held as an exclusive lock on a file named after it. The file lives in
// $VW_LOCK_DIR when set (so parallel test runs do not collide), else in
// $XDG_RUNTIME_DIR, else in /tmp. The lock goes with the process, so a crashed
// instance never blocks the next start.

#include "Host/win32/Types.h"

namespace host {

// CreateMutexA's contract for a named, initially owned mutex: a handle, with
// GetLastError() ERROR_ALREADY_EXISTS when another process holds it (the
// handle then owns nothing); null when the lock file cannot be opened.
win32::HANDLE createInstanceMutex(const char* name);
// Releases the lock (when held) and frees the handle; null is ignored.
void closeInstanceMutex(win32::HANDLE handle);

} // namespace host
