#pragma once
// The phase hand-off's wait: a phase is usually over, or the next one
// started, sooner than a blocked thread is woken. So a thread about to wait
// first checks the event for a bounded while, pausing the core each turn,
// and only then blocks on it.

#include "Core/Thread/CEventFlag.h"
#include "Core/Types.h"

#include <chrono>

// A worker after a frame's list building: the next frame's update is a whole
// frame away, so the spin only bridges a list that is served back to back.
constexpr u32 kPixieSpinMicroseconds = 40;
// The main thread waiting out a phase, and a worker between the update and
// the list building of one frame: a wake costs tens of microseconds, a phase
// of a full pool takes a few hundred, so the spin covers a phase and a block
// afterwards costs a long phase little in proportion.
constexpr u32 kPixiePhaseSpinMicroseconds = 500;

using PixieSpinDeadline = std::chrono::steady_clock::time_point;

void pixieSpinThenWait(CEventFlag& event, u32 microseconds);
// Spins until the deadline at most, so waits in a row share one spin.
void pixieSpinThenWait(CEventFlag& event, PixieSpinDeadline spinUntil);
PixieSpinDeadline pixieSpinDeadline(u32 microseconds);
