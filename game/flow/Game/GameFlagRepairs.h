#pragma once
// The repairs a continued game and a restart after death make to the game
// flags: story switches that a run broken off half-way would leave set.

#include "Core/Types.h"

class CFlagBlock;

namespace gameflags {

// Flags first..last (both included) := value.
void setRange(CFlagBlock& flags, i32 first, i32 last, i32 value);
// The rows both repairs share.
void repairHalfDoneChase(CFlagBlock& flags);
void repairUnreadNotes(CFlagBlock& flags);
// Everything a continued game repairs.
void repairOnContinue(CFlagBlock& flags);

} // namespace gameflags
