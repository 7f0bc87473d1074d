#pragma once
// {offset, size} of one block (from the block table's first byte) or of one
// bank image (from the bank head's first byte), 8 bytes as stored.

#include "world/Map/MapBytes.h"

struct MapIndexEntry {
    static constexpr u32 kSize = 8;

    u32 offset() const { return mapbytes::u32At(bytes, 0); }
    u32 size() const { return mapbytes::u32At(bytes, 4); }

    u8 bytes[kSize];
};

static_assert(sizeof(MapIndexEntry) == MapIndexEntry::kSize);

using MapBlockIndexEntry = MapIndexEntry;
using MapImageIndexEntry = MapIndexEntry;
