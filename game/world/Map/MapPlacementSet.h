/*
 * Keeps a placement set as its raw stored bytes and reads or writes fields in place, so nothing
 * has to be unpacked. The fixed fields and the slots for placed ids and types come first, then the
 * variants, a weight and a record count followed by the records. An index is wrapped to its array
 * before it becomes an offset, but counts come back as stored, so a loop over them needs the
 * limited counts of mapplacement.
 */
#pragma once
// A placement set of the area file (10,492 bytes as stored): a rectangle with
// up to four alternative groups of eight records, one drawn when the area
// loads. The set keeps the ids of what it placed in its own slots.

#include "world/Map/MapObjectRecord.h"

struct MapPlacementSet {
    static constexpr u32 kSize = 10492;
    static constexpr u32 kVariantCount = 4;
    static constexpr u32 kVariantSize = 2600;
    static constexpr u32 kRecordsPerVariant = 8;
    static constexpr u32 kSlotCount = 8;

    enum Offset : u32 {
        kChosenVariant = 4,
        kLeft = 8,
        kTop = 12,
        kRight = 16,
        kBottom = 20,
        kPlacedIds = 24,
        kPlacedTypes = 56,
        kVariantCountField = 88,
        kVariants = 92,
    };

    i32 chosenVariant() const { return mapbytes::i32At(bytes, kChosenVariant); }
    void setChosenVariant(i32 v) { mapbytes::putI32(bytes, kChosenVariant, v); }
    i32 left() const { return mapbytes::i32At(bytes, kLeft); }
    i32 top() const { return mapbytes::i32At(bytes, kTop); }
    i32 right() const { return mapbytes::i32At(bytes, kRight); }
    i32 bottom() const { return mapbytes::i32At(bytes, kBottom); }
    i32 placedId(u32 k) const { return mapbytes::i32At(bytes, kPlacedIds + 4 * (k % kSlotCount)); }
    void setPlacedId(u32 k, i32 id) { mapbytes::putI32(bytes, kPlacedIds + 4 * (k % kSlotCount), id); }
    i32 placedType(u32 k) const { return mapbytes::i32At(bytes, kPlacedTypes + 4 * (k % kSlotCount)); }
    void setPlacedType(u32 k, i32 t) { mapbytes::putI32(bytes, kPlacedTypes + 4 * (k % kSlotCount), t); }
    i32 variantCount() const { return mapbytes::i32At(bytes, kVariantCountField); }

    i32 variantWeight(u32 v) const { return mapbytes::i32At(bytes, variantAt(v)); }
    i32 variantRecordCount(u32 v) const { return mapbytes::i32At(bytes, variantAt(v) + 4); }
    // The pointer aims into this set's bytes, past the variant's 8-byte head, so a write through
    // it changes the set itself.
    MapObjectRecord* variantRecord(u32 v, u32 r)
    {
        return reinterpret_cast<MapObjectRecord*>(bytes + variantAt(v) + 8 + MapObjectRecord::kSize * (r % kRecordsPerVariant));
    }
    const MapObjectRecord* variantRecord(u32 v, u32 r) const { return const_cast<MapPlacementSet*>(this)->variantRecord(v, r); }

    u8 bytes[kSize];

private:
    // Variant 2 starts at 92 + 2 x 2600 = 5292; 5 wraps to variant 1 at 2692.
    static u32 variantAt(u32 v) { return kVariants + kVariantSize * (v % kVariantCount); }
};

static_assert(sizeof(MapPlacementSet) == MapPlacementSet::kSize);
// Holds while an object record takes 324 bytes: 8 + 8 x 324 = 2600.
static_assert(8 + MapPlacementSet::kRecordsPerVariant * MapObjectRecord::kSize == MapPlacementSet::kVariantSize);
static_assert(MapPlacementSet::kVariants + MapPlacementSet::kVariantCount * MapPlacementSet::kVariantSize
    == MapPlacementSet::kSize);
