#pragma once
// A record of "MapListDataBase.dat" (132 bytes as stored): a map, or one of
// its alternative texture sets (id = map id x 10 + set), its name and where
// its nine scroll layers lie.

#include "world/Map/MapBytes.h"

struct MapListRecord {
    static constexpr u32 kSize = 132;
    static constexpr u32 kLayerCount = 9;

    i32 id() const { return mapbytes::i32At(bytes, 0); }
    // Counted from the first byte of the first record.
    u32 nameOffset() const { return mapbytes::u32At(bytes, 8); }
    i32 scrollLayers() const { return mapbytes::i32At(bytes, 12); }
    i32 textureCount(u32 layer) const { return mapbytes::i32At(bytes, 16 + 4 * (layer % kLayerCount)); }
    i32 layerY(u32 layer) const { return mapbytes::i32At(bytes, 52 + 4 * (layer % kLayerCount)); }
    i32 layerX(u32 layer) const { return mapbytes::i32At(bytes, 88 + 4 * (layer % kLayerCount)); }
    i32 partX() const { return mapbytes::i32At(bytes, 124); }
    i32 partY() const { return mapbytes::i32At(bytes, 128); }

    u8 bytes[kSize];
};

static_assert(sizeof(MapListRecord) == MapListRecord::kSize);
