#pragma once
// Record strides of the map tables, in bytes.

#include "Core/Types.h"

constexpr u32 kMapListStride = 132;
constexpr u32 kMapScrollXStride = 76;
constexpr u32 kMapScrollYStride = 112;
