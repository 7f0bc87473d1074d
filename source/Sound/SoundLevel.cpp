/*
 * Maps a linear level onto DirectSound's volume scale, returning early for 0, whose logarithm is
 * infinite; 128 gives -993.
 */
#include "Sound/SoundLevel.h"

#include <cmath>

namespace Plum::Sound {

i32 levelToVolume(i32 level)
{
    if (level <= 0)
        return -10000;
    double v = std::trunc(3320.0 * std::log10(static_cast<double>(level) / 255.0));
    if (v < -10000.0)
        return -10000;
    if (v > 0.0)
        return 0;
    return static_cast<i32>(v);
}

} // namespace Plum::Sound
