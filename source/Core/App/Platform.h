#pragma once
// The three calls the game makes into the platform core: at start-up, once
// per frame and at shut-down.

#include "Core/Types.h"

// Clears the quit flag, fills the math tables, starts the async memory
// service, the virtual vertical blank and the task manager, and creates the
// keep-alive list and the date record. Returns 0.
i32 platformInit();
// Runs the platform tasks, ticks the keep-alive list, refreshes the date.
void platformUpdate();
// Deletes the async memory service, the keep-alive list (its entries are
// neither ticked nor deleted) and the task manager, and stops the timer. Returns 0.
i32 platformShutdown();
