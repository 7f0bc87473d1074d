#pragma once
// A wall of the area file (48 bytes as stored): a line segment that stops
// movers of some classes, or sight, while its flags allow.

#include "world/Map/MapBytes.h"

struct MapWallSegment {
    static constexpr u32 kSize = 48;
    static constexpr u32 kFlagCount = 3;

    enum Offset : u32 {
        kLayer = 0,
        kSide = 4,
        kX1 = 8,
        kY1 = 12,
        kX2 = 16,
        kY2 = 20,
        kRequiredFlags = 24,
        kBlockingFlags = 36,
    };

    i32 layer() const { return mapbytes::i32At(bytes, kLayer); }
    i32 side() const { return mapbytes::i32At(bytes, kSide); }
    i32 x1() const { return mapbytes::i32At(bytes, kX1); }
    i32 y1() const { return mapbytes::i32At(bytes, kY1); }
    i32 x2() const { return mapbytes::i32At(bytes, kX2); }
    i32 y2() const { return mapbytes::i32At(bytes, kY2); }
    u32 requiredFlag(u32 i) const { return mapbytes::u32At(bytes, kRequiredFlags + 4 * (i % kFlagCount)); }
    u32 blockingFlag(u32 i) const { return mapbytes::u32At(bytes, kBlockingFlags + 4 * (i % kFlagCount)); }

    u8 bytes[kSize];
};

static_assert(sizeof(MapWallSegment) == MapWallSegment::kSize);
