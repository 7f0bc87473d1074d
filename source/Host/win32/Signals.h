#pragma once
// SIGINT and SIGTERM end the game the way destroying its window does: the
// window procedure sees WM_DESTROY on the window thread and the game shuts
// down in order. A message box on screen is dismissed with its default
// answer, so that the code waiting for it goes on to its end. The signals are blocked before any other thread starts and
// one thread waits for them.

namespace host {

// Blocks SIGINT and SIGTERM for the calling thread (and every thread started
// after it) and starts the thread that waits for them. Call first in the
// process entry.
void watchTerminationSignals();
// Stops and joins that thread.
void stopWatchingTerminationSignals();

// Posts WM_DESTROY to every window; when none exists yet, the next window
// created gets it right after its creation.
void postWindowDestruction();

} // namespace host
