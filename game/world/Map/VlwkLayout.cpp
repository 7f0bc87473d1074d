/*
 * Walks the sections in file order with a cursor that starts behind the header, and returns a
 * message at the first one that does not fit. The order of the steps is the order in the file, so
 * moving one would shift the offsets after it. On failure the output is only partly filled; bytes
 * left over behind the block table are accepted.
 */
#include "world/Map/VlwkLayout.h"

#include "world/Map/MapIndexEntry.h"
#include "world/Map/MapObjectRecord.h"
#include "world/Map/MapPlacementSet.h"
#include "world/Map/MapSpriteRecord.h"
#include "world/Map/MapWallIndexEntry.h"

namespace {

constexpr u64 kBankHeadSize = 8;
// 2^22 blocks of 256 pixels are 2^30 pixels, which a signed 32-bit number holds.
constexpr u32 kMaxBlocksASide = 1u << 22;

} // namespace

const char* VlwkLayout::compute(const VlwkHeader& h, u64 fileSize, VlwkLayout& out)
{
    out = VlwkLayout{};
    if (fileSize < VlwkHeader::kSize)
        return "the file is shorter than its 40-byte header";
    // Pixel positions of the grid are 32-bit numbers.
    if (h.width > kMaxBlocksASide || h.height > kMaxBlocksASide)
        return "the grid is wider or higher than 2^22 blocks";
    // W x H of two u32 fits 64 bits; it is held below the file size before
    // it is multiplied again, so no product below can wrap.
    out.blockCount = u64(h.width) * h.height;
    u64 cursor = VlwkHeader::kSize;
    // The cursor lies within the file before a call, since a failed one ends the walk.
    auto place = [&](Section& s, u64 size) {
        s.offset = cursor;
        s.size = size;
        cursor += size;
        return cursor <= fileSize;
    };
    if (h.wallSegmentCount > 0) {
        if (out.blockCount > fileSize)
            return "the wall index has more entries than the file has bytes";
        // An index entry takes 8 bytes and a segment 48, or 6 x 8: 100 blocks and 5 segments make
        // (100 + 30) x 8 = 1040.
        const u64 size = (out.blockCount + 6 * u64(h.wallSegmentCount)) * 8;
        if (!place(out.walls, size))
            return "the wall section runs past the end of the file";
    } else {
        out.walls.offset = cursor;
    }
    if (!place(out.objects, u64(h.objectRecordCount) * MapObjectRecord::kSize))
        return "the object records run past the end of the file";
    if (!place(out.sets, u64(h.placementSetCount) * MapPlacementSet::kSize))
        return "the placement sets run past the end of the file";
    if (!place(out.sprites, u64(h.spriteRecordCount) * MapSpriteRecord::kSize))
        return "the sprite records run past the end of the file";
    if (h.imageCount == 0 && h.imageBankSize != kBankHeadSize)
        return "an image bank without images must be exactly its 8-byte head";
    if (u64(h.imageBankSize) < kBankHeadSize + u64(h.imageCount) * MapIndexEntry::kSize)
        return "the image bank is smaller than its head and image index";
    if (!place(out.bank, h.imageBankSize))
        return "the image bank runs past the end of the file";
    // Tested again because the first test is skipped for a file without walls.
    if (out.blockCount > fileSize)
        return "the block table has more entries than the file has bytes";
    if (!place(out.blockTable, out.blockCount * MapIndexEntry::kSize))
        return "the block table runs past the end of the file";
    return nullptr;
}
