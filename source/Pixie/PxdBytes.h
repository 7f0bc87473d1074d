#pragma once
// Little-endian reads from the bytes of a .pxd file. Callers check the range
// first (pxdFits); the reads themselves never cast a structure over the data.

#include "Core/Types.h"

#include <cstring>

inline u16 pxdU16(const u8* p) { return u16(p[0] | (u16(p[1]) << 8)); }
inline i16 pxdI16(const u8* p) { return i16(pxdU16(p)); }
inline u32 pxdU32(const u8* p) { return u32(p[0]) | (u32(p[1]) << 8) | (u32(p[2]) << 16) | (u32(p[3]) << 24); }
inline i32 pxdI32(const u8* p) { return i32(pxdU32(p)); }
inline u64 pxdU64(const u8* p) { return u64(pxdU32(p)) | (u64(pxdU32(p + 4)) << 32); }
inline f32 pxdF32(const u8* p)
{
    const u32 bits = pxdU32(p);
    f32 f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// True when [offset, offset + count * stride) lies inside `total` bytes; an
// empty table fits wherever its offset points. All sums are 64-bit, so no
// count or offset from the data can wrap round to fit.
inline bool pxdFits(u64 offset, u64 count, u64 stride, u64 total)
{
    if (count == 0 || stride == 0)
        return true;
    if (offset > total)
        return false;
    if (count > (total - offset) / stride)
        return false;
    return true;
}
