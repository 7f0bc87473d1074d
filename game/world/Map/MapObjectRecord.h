/*
 * Reads the fields of a stored placement straight from its bytes, so a record is used where it
 * lies, without an unpacked copy. The accessors take their positions from one offset table and
 * decode little-endian. Indexed accessors wrap the index, which keeps each access inside the
 * record but yields another entry instead of a failure. Counts come back as stored, so loops need
 * them clamped first.
 */
#pragma once
// One placement of the area file (324 bytes as stored): a character, an item
// icon, an event or a demo record. The object-record section holds them
// back to back, and every placement-set variant holds eight.

#include "world/Map/MapBytes.h"

struct MapObjectRecord {
    static constexpr u32 kSize = 324;
    static constexpr u32 kFlagCount = 3;
    static constexpr u32 kPointCount = 8;
    static constexpr u32 kVariableCount = 6;
    static constexpr u32 kLinkCount = 8;
    // Marks an empty flag slot; it has to be tested before any range check, which would take it
    // for a flag that is too high.
    static constexpr u32 kNoFlag = 0xFFFFFFFFu;

    // Each section ends where the next begins: eight 12-byte points from 64 end at 160, six
    // variables from 256 end at 280. The field at 316 ends at 320, so the last 4 of the 324 bytes
    // have no accessor.
    enum Offset : u32 {
        kKind = 0,
        kResourceId = 4,
        kX = 8,
        kY = 12,
        kAnimation = 16,
        kDirection = 20,
        kLoopSeId = 24,
        kSeRange = 28,
        kRequiredFlags = 32,
        kBlockingFlags = 44,
        kMoveAboutCount = 56,
        kEventPointCount = 60,
        kMoveAboutPoints = 64,
        kEventPoints = 160,
        kVariables = 256,
        kGroup = 280,
        kLinks = 284,
        kEventTarget = 316,
    };

    i32 kind() const { return mapbytes::i32At(bytes, kKind); }
    i32 resourceId() const { return mapbytes::i32At(bytes, kResourceId); }
    i32 x() const { return mapbytes::i32At(bytes, kX); }
    i32 y() const { return mapbytes::i32At(bytes, kY); }
    i32 animation() const { return mapbytes::i32At(bytes, kAnimation); }
    i32 direction() const { return mapbytes::i32At(bytes, kDirection); }
    i32 loopSeId() const { return mapbytes::i32At(bytes, kLoopSeId); }
    i32 seRange() const { return mapbytes::i32At(bytes, kSeRange); }
    u32 requiredFlag(u32 i) const { return mapbytes::u32At(bytes, kRequiredFlags + 4 * (i % kFlagCount)); }
    u32 blockingFlag(u32 i) const { return mapbytes::u32At(bytes, kBlockingFlags + 4 * (i % kFlagCount)); }
    // May be negative or above 8; mapplacement::moveAboutCount gives the bounded value.
    i32 moveAboutCount() const { return mapbytes::i32At(bytes, kMoveAboutCount); }
    i32 eventPointCount() const { return mapbytes::i32At(bytes, kEventPointCount); }
    MapPoint3 moveAboutPoint(u32 i) const { return pointAt(kMoveAboutPoints, i); }
    MapPoint3 eventPoint(u32 i) const { return pointAt(kEventPoints, i); }
    i32 variable(u32 i) const { return mapbytes::i32At(bytes, kVariables + 4 * (i % kVariableCount)); }
    i32 group() const { return mapbytes::i32At(bytes, kGroup); }
    i32 link(u32 i) const { return mapbytes::i32At(bytes, kLinks + 4 * (i % kLinkCount)); }
    i32 eventTarget() const { return mapbytes::i32At(bytes, kEventTarget); }

    // Demo placement rewrites a required flag of the loaded record.
    void setRequiredFlag(u32 i, u32 flag) { mapbytes::putU32(bytes, kRequiredFlags + 4 * (i % kFlagCount), flag); }

    // The only data member, so an array of records keeps the stored stride.
    u8 bytes[kSize];

private:
    MapPoint3 pointAt(u32 base, u32 i) const
    {
        // Index 9 wraps to 1: from base 64 it reads at 64 + 12 = 76.
        const u32 at = base + 12 * (i % kPointCount);
        return {mapbytes::f32At(bytes, at), mapbytes::f32At(bytes, at + 4), mapbytes::f32At(bytes, at + 8)};
    }
};

static_assert(sizeof(MapObjectRecord) == MapObjectRecord::kSize);
