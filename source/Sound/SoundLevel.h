#pragma once
// The level curve: a 0..255 level as an attenuation in hundredths of a decibel.

#include "Core/Types.h"

namespace Plum::Sound {

// trunc(3320 x log10(level / 255)), limited to -10000..0; level 0 is -10000.
i32 levelToVolume(i32 level);

// A player sounds at the louder of its two channels.
inline i32 volumeOfLevels(i32 levelA, i32 levelB)
{
    i32 a = levelToVolume(levelA);
    i32 b = levelToVolume(levelB);
    return a > b ? a : b;
}

} // namespace Plum::Sound
