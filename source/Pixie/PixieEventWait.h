#pragma once
// The phase hand-off's wait: a phase is usually over, or the next one
// started, within microseconds, far sooner than a blocked thread is woken.
// So a thread about to wait first checks the event for a bounded while,
// pausing the core each turn, and only then blocks on it.

#include "Core/Thread/CEventFlag.h"
#include "Core/Types.h"

constexpr u32 kPixieSpinMicroseconds = 40;

void pixieSpinThenWait(CEventFlag& event);
