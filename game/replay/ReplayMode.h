#pragma once
// Test-only: the replay mode of the game binary. With VW_REPLAY naming a
// session file (see ReplaySession.h) the game runs on fakes that the session
// drives frame by frame: a fake keyboard, mouse, controller and cursor, a
// manual clock advanced one frame budget per frame, manual audio advanced one
// frame's samples per frame, a fixed random seed, and loads that complete
// before the next frame's resource step. At the session's marked frames it
// writes replay/frame_NNNNNN.txt (see ReplayReport.h) and
// replay/frame_NNNNNN.ppm (the back buffer) into the folder it runs in, and
// it closes the game after the session's last frame. With
// VW_REPLAY_KILL_SAVE naming a point of an atomic write (see AtomicFile.h:
// "after-open", "after-half", "after-flush", "after-rename",
// "after-folder-flush") the first write of the save file kills the process
// there. Without VW_REPLAY nothing of it is installed.

// Reads the environment; call before the process entry starts anything.
// False when the replay mode was not asked for. A session that cannot be read
// ends the process with status 2 and a message on standard error.
bool installReplayMode();
