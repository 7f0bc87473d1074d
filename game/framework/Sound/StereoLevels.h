#pragma once
// The two channel levels of a positional sound from its offset to the
// listener, its range and its distance law.

#include "Core/Types.h"

enum SoundAttenuation : i32 {
    SoundAttenuation_Flat = 0,          // the level is the range itself
    SoundAttenuation_Linear = 1,        // 255 at the listener, 0 at distance range
    SoundAttenuation_InverseSquare = 2, // 255 x range / d^2
};

// dx, dy: source minus listener. Both results are 0..255. The louder channel
// carries the base level of the distance law; a source straight above or
// below sounds at that level / sqrt 2 on both.
void stereoLevels(f32 dx, f32 dy, i32 range, i32 attenuation, i32* left, i32* right);

// The base level of the distance law at distance d (before the split).
f32 baseLevel(f32 d, i32 range, i32 attenuation);
