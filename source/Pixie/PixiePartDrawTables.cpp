#include "Pixie/PixiePartDrawTables.h"

namespace {
// 1 alpha blending, 2 additive, 3 reverse subtract, 4 multiply.
constexpr u32 kPresets[4] = {1, 2, 3, 4};
// none/always, equal, not equal, less, less or equal, greater or equal, greater, never.
constexpr u32 kComparisons[8] = {7, 2, 5, 1, 3, 6, 4, 0};
} // namespace

u32 pixieBlendPreset(u8 blendMode) { return blendMode < 4 ? kPresets[blendMode] : kPresets[0]; }

u32 pixieStencilComparison(u8 comparison) { return comparison < 8 ? kComparisons[comparison] : kComparisons[0]; }

u32 pixieAddressMode(u8 address) { return address <= 2 ? address : 0; }
