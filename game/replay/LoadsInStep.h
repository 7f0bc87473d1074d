#pragma once
// The replay's wait that puts every load on the same frame in every run:
// before a frame's resource step, until the file checker has run everything
// queued on its rings, the decode thread has decoded every queued stream and
// the boot's sound preload thread has finished; and the checker held still
// while a frame runs.

namespace loadsinstep {

// False when something was still loading after a long wait (a hang guard,
// never reached by a healthy game); the caller reports it.
bool waitUntilSettled();

// For the length of a frame the file checker runs nothing: a read that the
// frame queues is done by the next frame's wait, never early enough to be
// seen by a later check in the same frame on one run and not on another.
void holdChecker();
void releaseChecker();

} // namespace loadsinstep
