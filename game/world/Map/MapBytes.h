#pragma once
// Little-endian fields of the area file's records, read and written where
// they lie: the records stay in memory exactly as stored.

#include "Core/Types.h"

#include <cstring>

namespace mapbytes {

inline u32 u32At(const u8* p, u32 offset)
{
    p += offset;
    return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
}

inline i32 i32At(const u8* p, u32 offset) { return static_cast<i32>(u32At(p, offset)); }

inline f32 f32At(const u8* p, u32 offset)
{
    const u32 bits = u32At(p, offset);
    f32 v;
    std::memcpy(&v, &bits, 4);
    return v;
}

inline void putU32(u8* p, u32 offset, u32 v)
{
    p += offset;
    p[0] = u8(v);
    p[1] = u8(v >> 8);
    p[2] = u8(v >> 16);
    p[3] = u8(v >> 24);
}

inline void putI32(u8* p, u32 offset, i32 v) { putU32(p, offset, static_cast<u32>(v)); }

} // namespace mapbytes

// A point of three f32 as the records store them.
struct MapPoint3 {
    f32 x = 0.0f;
    f32 y = 0.0f;
    f32 z = 0.0f;
};
