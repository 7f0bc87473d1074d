/*
 * Copies the ten header words between stored bytes and fields at the same offsets both ways, so a
 * written header parses back unchanged. The values are taken as they come; VlwkLayout::compute
 * checks them against the file's size.
 */
#include "world/Map/VlwkHeader.h"

#include "world/Map/MapBytes.h"

// The caller must supply 40 readable bytes, since no length is passed.
VlwkHeader VlwkHeader::parse(const u8* b)
{
    VlwkHeader h;
    h.startX = mapbytes::i32At(b, 0);
    h.startY = mapbytes::i32At(b, 4);
    h.wallSegmentCount = mapbytes::u32At(b, 8);
    h.objectRecordCount = mapbytes::u32At(b, 12);
    h.placementSetCount = mapbytes::u32At(b, 16);
    h.imageCount = mapbytes::u32At(b, 20);
    h.imageBankSize = mapbytes::u32At(b, 24);
    h.spriteRecordCount = mapbytes::u32At(b, 28);
    h.width = mapbytes::u32At(b, 32);
    h.height = mapbytes::u32At(b, 36);
    return h;
}

void VlwkHeader::write(u8* b) const
{
    mapbytes::putI32(b, 0, startX);
    mapbytes::putI32(b, 4, startY);
    mapbytes::putU32(b, 8, wallSegmentCount);
    mapbytes::putU32(b, 12, objectRecordCount);
    mapbytes::putU32(b, 16, placementSetCount);
    mapbytes::putU32(b, 20, imageCount);
    mapbytes::putU32(b, 24, imageBankSize);
    mapbytes::putU32(b, 28, spriteRecordCount);
    mapbytes::putU32(b, 32, width);
    mapbytes::putU32(b, 36, height);
}
