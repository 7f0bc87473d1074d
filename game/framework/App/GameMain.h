#pragma once
// The game's main: the single-instance check, the system start, the main
// loop until the quit flag is set, and the shut-down in its fixed order.

#include "Core/Types.h"
#include "Host/win32/Types.h"

extern win32::HANDLE g_singleInstanceMutex;
// Set when settings.ini was missing at start; cleared after the first turn.
extern u8 g_settingsFileMissing;
// Set while the window is minimised because the game lost activation in exclusive full screen.
extern u8 g_minimizedOnDeactivate;

constexpr const char* kSingleInstanceMutexName = "QWS-AshenPathsSteam-MUTEX";
constexpr const char* kWindowTitle = "Veilwalk: Ashen Paths";
constexpr u32 kWindowIconId = 101;

// 0 after a normal run, -1 when another instance runs, 1 when the working
// folder lacks the game data or the graphics start failed.
i32 GameMain();
// False when the graphics start failed.
bool initSystem();
void shutdownSystem();
// After the system start: the game application with its system tasks and
// first scene entered, and the random source seeded.
void startGameApp();
// One turn of the main loop.
void mainLoopTurn();
