#pragma once
// How a part keyframe's blend and stencil bytes reach the draw context.

#include "Core/Types.h"

// Part blend mode 0-3 (alpha, additive, subtractive, multiply) to its blend
// preset; other values draw with alpha blending.
u32 pixieBlendPreset(u8 blendMode);
// A mask part's stencil comparison byte 0-7 to the draw context's comparison
// index; other values compare "always".
u32 pixieStencilComparison(u8 comparison);
// The keyframe's address byte; values past border are clamp.
u32 pixieAddressMode(u8 address);

constexpr u32 kPixiePresetKeepDestination = 5;
constexpr u8 kPixieStencilWriteOnly = 2; // replace without colour output
