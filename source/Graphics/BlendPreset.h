#pragma once

#include "Core/Types.h"

// Seven words: sample mask, colour and alpha operations (0 none, 1 add,
// 2 subtract, 3 reverse subtract, 4 min, 5 max), then the source colour,
// source alpha, destination colour and destination alpha factor codes
// (0 zero, 1 one, 2 src colour, 3 inv src colour, 4 src alpha, 5 inv src
// alpha, 6 dest colour, 7 inv dest colour, 8 dest alpha, 9 inv dest alpha,
// 10 src alpha saturated).
struct BlendPreset {
    u32 sampleMask;
    u32 colorOp;
    u32 alphaOp;
    u32 srcColor;
    u32 srcAlpha;
    u32 destColor;
    u32 destAlpha;
};

// 0 replace, 1 alpha blending, 2 additive, 3 reverse subtract, 4 multiply, 5 destination kept.
extern const BlendPreset g_blendPresets[6];
