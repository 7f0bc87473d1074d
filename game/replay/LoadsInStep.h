#pragma once
// The replay's wait that puts every load on the same frame in every run:
// before a frame's resource step, until the file checker has run everything
// queued on its rings, the decode thread has decoded every queued stream and
// the boot's sound preload thread has finished.

namespace loadsinstep {

// False when something was still loading after a long wait (a hang guard,
// never reached by a healthy game); the caller reports it.
bool waitUntilSettled();

} // namespace loadsinstep
