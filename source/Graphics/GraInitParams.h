/*
 * Start-up settings whose initialisers are also the defaults graInit() uses when it is given no
 * record.
 */
#pragma once
// The graphics start-up record that the game's main fills.

#include "Core/Types.h"

struct GraInitParams {
    u32 reserved = 1024;
    u32 heapUnits0 = 512;
    u32 heapUnits1 = 256;
    u32 arenaVertexMB = 128;
    u32 arenaIndexMB = 64;
    i32 windowWidth = 1920;
    i32 windowHeight = 1080;
    // Reaches initDevice() only in borderless mode; otherwise the window size is passed twice.
    i32 modeWidth = 1920;
    i32 modeHeight = 1080;
    // Wins over borderless when both are set.
    u8 fullscreen = 0;
    u8 borderless = 0;
    u32 reserved2 = 32000000;
    const char* title = "PlumWin";
    u32 iconId = 0;
    u8 vsync = 1;
};
