#pragma once
// One 64-pixel hit cell of a block's data (36 bytes as stored): whole or cut
// into four triangles, with a surface type and a light switch per part.

#include "world/Map/MapBytes.h"

struct MapHitCell {
    static constexpr u32 kSize = 36;
    static constexpr u32 kPerBlock = 16;

    enum Flag : u32 {
        kSplit = 1u << 0,
        kSolid = 1u << 1,
        kSolidTop = 1u << 2,
        kSolidLeft = 1u << 3,
        kSolidRight = 1u << 4,
        kSolidBottom = 1u << 5,
    };
    // The triangles of a split cell in the order of their words.
    enum Part : u32 { kTop = 0, kLeft = 1, kRight = 2, kBottom = 3 };

    u32 flags() const { return mapbytes::u32At(bytes, 0); }
    i32 surface(Part p) const { return mapbytes::i32At(bytes, 4 + 4 * p); }
    i32 light(Part p) const { return mapbytes::i32At(bytes, 20 + 4 * p); }

    u8 bytes[kSize];
};

static_assert(sizeof(MapHitCell) == MapHitCell::kSize);
