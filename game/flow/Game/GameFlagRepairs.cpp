/*
 * Rewrites fixed groups of game flags in place; repairOnContinue clears flag 600 unconditionally,
 * then applies the guarded repairs in turn.
 */
#include "flow/Game/GameFlagRepairs.h"

#include "framework/GameData/SaveBlocks.h"

namespace gameflags {

void setRange(CFlagBlock& flags, i32 first, i32 last, i32 value)
{
    for (i32 f = first; f <= last; ++f)
        flags.set(f, value);
}

void repairHalfDoneChase(CFlagBlock& flags)
{
    // 13420 stays 1 below, so a second run passes this test again and just writes the same values.
    if (flags.get(13500) != 0 || flags.get(13420) != 1 || flags.get(13430) != 0)
        return;
    setRange(flags, 620, 624, 0);
    flags.set(19162, 0);
    flags.set(19177, 1);
    flags.set(13425, 0);
    flags.set(13421, 1);
}

void repairUnreadNotes(CFlagBlock& flags)
{
    if (flags.get(18700) == 0)
        setRange(flags, 19401, 19420, 0);
}

void repairOnContinue(CFlagBlock& flags)
{
    flags.set(600, 0);
    if (flags.get(13270) == 1)
        flags.set(19166, 1);
    repairHalfDoneChase(flags);
    repairUnreadNotes(flags);
}

} // namespace gameflags
