#pragma once
// The system's input: keyboard, mouse and joysticks through SDL.
//
// Keyboard and mouse come from SDL's events, seen by an event watch as they
// enter the queue (on whichever thread pumps or pushes them), so the state
// is current without reading SDL's own arrays from another thread. Joysticks
// are opened and read on the thread that owns the game's window (SDL wants
// its joystick calls where events are pumped): the readers ask for a refresh
// there and read the last snapshot; nothing waits on that thread except the
// very first enumeration, briefly.

#include "Host/dinput/InputBackend.h"

namespace dinput {

// The system backend, made on first use and kept for the whole process.
std::shared_ptr<InputBackend> systemInputBackend();

} // namespace dinput
