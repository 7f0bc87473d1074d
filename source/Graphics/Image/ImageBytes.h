#pragma once
// Little-endian reads from a file image whose length is known.

#include "Core/Types.h"

namespace image_bytes {

inline bool fits(u64 size, u64 offset, u64 count) { return offset <= size && count <= size - offset; }

inline u16 u16At(const u8* p, u64 at) { return static_cast<u16>(p[at] | (p[at + 1] << 8)); }

inline u32 u32At(const u8* p, u64 at)
{
    return static_cast<u32>(p[at]) | (static_cast<u32>(p[at + 1]) << 8) | (static_cast<u32>(p[at + 2]) << 16)
        | (static_cast<u32>(p[at + 3]) << 24);
}

// A jn::memory buffer of `bytes` bytes at 128-byte alignment, cleared; null when refused.
void* allocPixels(u64 bytes);

} // namespace image_bytes
