/*
 * Defines the stop word, atomic because stream threads poll it unlocked.
 */
#include "Sound/SndState.h"

namespace Plum::Sound {

std::atomic<u32> g_sndState{0};

} // namespace Plum::Sound
