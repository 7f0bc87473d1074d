#pragma once
// Records of "MapScrollX.dat" (76 bytes) and "MapScrollY.dat" (112 bytes):
// per scroll layer, the part of the camera's movement it follows and its
// drift per frame; the vertical table also says which layers lie 272 pixels
// lower.

#include "world/Map/MapBytes.h"

struct MapScrollXRecord {
    static constexpr u32 kSize = 76;
    static constexpr u32 kLayerCount = 9;

    i32 id() const { return mapbytes::i32At(bytes, 0); }
    f32 factor(u32 layer) const { return mapbytes::f32At(bytes, 4 + 8 * (layer % kLayerCount)); }
    f32 speed(u32 layer) const { return mapbytes::f32At(bytes, 8 + 8 * (layer % kLayerCount)); }

    u8 bytes[kSize];
};

struct MapScrollYRecord {
    static constexpr u32 kSize = 112;
    static constexpr u32 kLayerCount = 9;

    i32 id() const { return mapbytes::i32At(bytes, 0); }
    f32 factor(u32 layer) const { return mapbytes::f32At(bytes, 4 + 8 * (layer % kLayerCount)); }
    f32 speed(u32 layer) const { return mapbytes::f32At(bytes, 8 + 8 * (layer % kLayerCount)); }
    i32 yShift(u32 layer) const { return mapbytes::i32At(bytes, 76 + 4 * (layer % kLayerCount)); }

    u8 bytes[kSize];
};

static_assert(sizeof(MapScrollXRecord) == MapScrollXRecord::kSize);
static_assert(sizeof(MapScrollYRecord) == MapScrollYRecord::kSize);
