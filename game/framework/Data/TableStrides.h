#pragma once
// Record strides of the game's tables, in bytes.

#include "Core/Types.h"

constexpr u32 kCharacterTableStride = 212;
constexpr u32 kDiscoverTableStride = 48;
constexpr u32 kPlayerTableStride = 32; // also the item table
constexpr u32 kItemTableStride = 32;
constexpr u32 kHoldTableStride = 12; // also the flag-list table
constexpr u32 kFlagListTableStride = 12;
constexpr u32 kSoundTableStride = 28;
constexpr u32 kStringListStride = 16;
