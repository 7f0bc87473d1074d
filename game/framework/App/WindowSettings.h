#pragma once
// The settings that the game's start-up reads for the window and the
// graphics start. The settings file fills them in when it is read.

#include "Core/Types.h"

struct WindowSettings {
    i32 windowPosX = 0;
    i32 windowPosY = 0;
    i32 resolutionWidth = 1280;
    i32 resolutionHeight = 720;
    u8 windowMode = 0;
    u8 vsync = 1;
};

WindowSettings& windowSettings();
