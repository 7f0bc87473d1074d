#pragma once
// Which walls a block holds: {segment count, first segment}, 8 bytes as stored,
// entry y x W + x of the wall index.

#include "world/Map/MapBytes.h"

struct MapWallIndexEntry {
    static constexpr u32 kSize = 8;

    u32 count() const { return mapbytes::u32At(bytes, 0); }
    u32 first() const { return mapbytes::u32At(bytes, 4); }
    void setCount(u32 n) { mapbytes::putU32(bytes, 0, n); }

    u8 bytes[kSize];
};

static_assert(sizeof(MapWallIndexEntry) == MapWallIndexEntry::kSize);
