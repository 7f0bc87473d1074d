/*
 * Gives typed access to a stored image record without copying it: an accessor reads its value from
 * the byte array at the offset named in the enum. The parts and their areas are two arrays of four
 * rectangles that share one reader, rectAt. setIndex is the one accessor that writes.
 */
#pragma once
// A still image placed on the map (192 bytes as stored): one bank image, or
// four parts of it drawn at their own depths. The loader writes each record's
// position in the section into `index`.

#include "world/Map/MapBytes.h"

struct MapSpriteRecord {
    static constexpr u32 kSize = 192;
    static constexpr u32 kPartCount = 4;

    enum Offset : u32 {
        kImageId = 0,
        kX = 4,
        kY = 8,
        kW = 12,
        kH = 16,
        kRotation = 20,
        kScale = 24,
        kFlipX = 28,
        kFlipY = 32,
        kBrightness = 36,
        kHidden = 40,
        kFlag = 44,
        kPartsMode = 48,
        kDepthOffset0 = 52,
        kDepthOffset1 = 56,
        // Four rectangles of 16 bytes take 64, so the part areas follow at 60 + 64 = 124 and the
        // index at 124 + 64 = 188.
        kParts = 60,
        kPartAreas = 124,
        kIndex = 188,
    };

    struct Rect {
        f32 x, y, w, h;
    };

    i32 imageId() const { return mapbytes::i32At(bytes, kImageId); }
    i32 x() const { return mapbytes::i32At(bytes, kX); }
    i32 y() const { return mapbytes::i32At(bytes, kY); }
    i32 w() const { return mapbytes::i32At(bytes, kW); }
    i32 h() const { return mapbytes::i32At(bytes, kH); }
    i32 rotation() const { return mapbytes::i32At(bytes, kRotation); }
    f32 scale() const { return mapbytes::f32At(bytes, kScale); }
    i32 flipX() const { return mapbytes::i32At(bytes, kFlipX); }
    i32 flipY() const { return mapbytes::i32At(bytes, kFlipY); }
    i32 brightness() const { return mapbytes::i32At(bytes, kBrightness); }
    i32 hidden() const { return mapbytes::i32At(bytes, kHidden); }
    u32 flag() const { return mapbytes::u32At(bytes, kFlag); }
    i32 partsMode() const { return mapbytes::i32At(bytes, kPartsMode); }
    i32 depthOffset0() const { return mapbytes::i32At(bytes, kDepthOffset0); }
    i32 depthOffset1() const { return mapbytes::i32At(bytes, kDepthOffset1); }
    Rect part(u32 i) const { return rectAt(kParts, i); }
    Rect partArea(u32 i) const { return rectAt(kPartAreas, i); }
    i32 index() const { return mapbytes::i32At(bytes, kIndex); }
    void setIndex(i32 i) { mapbytes::putI32(bytes, kIndex, i); }

    u8 bytes[kSize];

private:
    // The index wraps at four, so 5 reads rectangle 1. For partArea(2) the four floats start at
    // 124 + 32 = 156.
    Rect rectAt(u32 base, u32 i) const
    {
        const u32 at = base + 16 * (i % kPartCount);
        return {mapbytes::f32At(bytes, at), mapbytes::f32At(bytes, at + 4), mapbytes::f32At(bytes, at + 8),
            mapbytes::f32At(bytes, at + 12)};
    }
};

// Fails the build if a member added beside the byte array changes the stride at which stored
// records follow one another.
static_assert(sizeof(MapSpriteRecord) == MapSpriteRecord::kSize);
