#pragma once
// Failure injection of the graphics layer's own allocations, for tests.

namespace gratest {
// The next mode-list allocation of the output selection fails.
void failNextModeListAlloc();
// Consumes a pending failure: true when this allocation is to fail.
bool takeModeListAllocFailure();
} // namespace gratest
