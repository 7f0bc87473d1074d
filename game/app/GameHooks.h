#pragma once
// The game's setup across the libraries: each lower library's hook that
// calls upward (the process entry's main, the first scene, the title's game
// scene, the shut-down's deletions, the script API's modules and constants)
// set to the game's own function. Call once, before the process entry.

#include "Host/win32/Types.h"

void registerGameHooks();

// The module handle the process entry is given: the process has none of its
// own, and any non-null value names it.
win32::HINSTANCE gameInstance();
