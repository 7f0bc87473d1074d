#pragma once
// Format codes: bits per pixel x 2^20 + an index into that size's table of
// device formats.

#include "Core/Types.h"
#include "Host/dxgi/DxgiTypes.h"

namespace texture_format {

constexpr u32 kNone = 0xFFFFFFFFu;
constexpr u32 kIndexed4 = 0x400001;
constexpr u32 kBc1 = 0x400002;
constexpr u32 kIndexed8 = 0x800001;
constexpr u32 kBc2 = 0x800002;
constexpr u32 kBc3 = 0x800003;
constexpr u32 kBgra8 = 0x2000001;
constexpr u32 kRgba8 = 0x2000002;

inline i32 bitsOf(u32 code) { return static_cast<i32>(static_cast<i32>(code) >> 20); }

// The device format of a code; UNKNOWN for sizes and indices outside the tables.
dxgi::DXGI_FORMAT deviceFormat(u32 code);

inline bool isBlockCompressed(dxgi::DXGI_FORMAT f)
{
    return f == dxgi::DXGI_FORMAT_BC1_UNORM || f == dxgi::DXGI_FORMAT_BC2_UNORM || f == dxgi::DXGI_FORMAT_BC3_UNORM;
}

// Bytes of one 4x4 block of a block-compressed format; 0 for any other.
u32 blockBytes(dxgi::DXGI_FORMAT f);

// Bits of one texel of an uncompressed device format from the tables; 0 for
// UNKNOWN and the block-compressed formats.
u32 texelBits(dxgi::DXGI_FORMAT f);

// The smallest power of two not below x (1 for 0 and 1).
u32 powerOfTwoAtLeast(u32 x);

} // namespace texture_format
