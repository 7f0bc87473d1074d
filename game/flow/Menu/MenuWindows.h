#pragma once
// The menu screens' use of the game's message windows.

class CMessageWindowMgr;

namespace menuwindows {

// The game's message windows; null when there are none.
CMessageWindowMgr* get();
// Asks every text window to close (they fade out on their own).
void askToClose();
// Destroys every window at once.
void clear();

} // namespace menuwindows
