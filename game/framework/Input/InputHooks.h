#pragma once
// Puts the input layer, the input configuration and the mouse state into the
// game's start-up, frame and shut-down (the system hooks).

struct SystemHooks;

void installInputHooks(SystemHooks& hooks);
