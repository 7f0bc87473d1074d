#include "Pixie/PixieTextureFormat.h"

#include "Pixie/PxdBytes.h"
#include "Pixie/PxdLayout.h"

#include <algorithm>

namespace {
constexpr u64 kMinPixelBlock = 256;
} // namespace

PixieImageHeader pxdReadImageHeader(const u8* p)
{
    using namespace pxd;
    PixieImageHeader h;
    h.storedSize = pxdU32(p + kImgStoredSize);
    h.decodedSize = pxdU32(p + kImgDecodedSize);
    h.width = pxdU16(p + kImgWidth);
    h.height = pxdU16(p + kImgHeight);
    h.paletteCount = pxdU16(p + kImgPaletteCount);
    h.bitsPerPixel = p[kImgBitsPerPixel];
    h.option = p[kImgOption];
    h.format = p[kImgFormat];
    return h;
}

bool pixieTexturePlan(const PixieImageHeader& h, PixieTexturePlan& plan)
{
    plan = PixieTexturePlan{};
    if (h.bitsPerPixel == 0 || h.width == 0 || h.height == 0)
        return false;
    const u64 bits = u64(h.bitsPerPixel) * h.width * h.height;
    plan.pixelBytes = bits / 8;
    plan.pixelBlockBytes = std::max<u64>((bits + 7) / 8, kMinPixelBlock);
    switch (h.format) {
    case 0:
    case 1: {
        switch (h.bitsPerPixel) {
        case 4: plan.formatCode = 0x400001; break;
        case 8: plan.formatCode = 0x800001; break;
        case 32: plan.formatCode = 0x2000001; break;
        default: return false;
        }
        plan.splitPalette = h.format == 0 && h.paletteCount != 0 && h.bitsPerPixel <= 8;
        // A palette count with no palette to hand over, and 4-bit indices with
        // none at all, would make the texture read a palette that is not there.
        if (h.paletteCount != 0 && !plan.splitPalette)
            return false;
        if (h.bitsPerPixel == 4 && !plan.splitPalette)
            return false;
        if (plan.splitPalette) {
            plan.paletteBytes = u32(h.paletteCount) * 4;
            // A palette row set is 16 entries for 4-bit and 256 for 8-bit
            // indices; the block holds at least that, zero-filled, so every
            // index the pixels can hold stays inside it.
            const u32 minEntries = h.bitsPerPixel == 8 ? 256 : 16;
            plan.paletteBlockBytes = std::max<u32>(h.paletteCount, minEntries) * 4;
        }
        plan.byteSize = 0;
        plan.kind = h.option;
        return true;
    }
    case 2:
    case 3:
    case 4:
    case 5: {
        plan.formatCode = h.format == 4 ? 0x800002 : h.format == 5 ? 0x800003 : 0x400002;
        const u64 blockBytes = h.format <= 3 ? 8 : 16;
        // The device reads whole 4 x 4 blocks.
        const u64 blocks = (u64(h.width) + 3) / 4 * ((u64(h.height) + 3) / 4) * blockBytes;
        plan.pixelBytes = std::max(plan.pixelBytes, blocks);
        plan.pixelBlockBytes = std::max(plan.pixelBlockBytes, blocks);
        plan.byteSize = h.decodedSize;
        plan.kind = 0;
        return true;
    }
    default: return false;
    }
}
