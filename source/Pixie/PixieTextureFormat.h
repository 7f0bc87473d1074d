#pragma once
// How an animation texture's image header maps onto a texture: format code,
// whether a palette is split off the decoded data, what is copied and what
// the texture is told.

#include "Core/Types.h"

struct PixieImageHeader {
    u32 storedSize = 0;
    u32 decodedSize = 0;
    u16 width = 0;
    u16 height = 0;
    u16 paletteCount = 0;
    u8 bitsPerPixel = 0;
    u8 option = 0;
    u8 format = 0;
};

PixieImageHeader pxdReadImageHeader(const u8* header32);

struct PixieTexturePlan {
    u32 formatCode = 0;
    bool splitPalette = false;
    u32 paletteBytes = 0;      // read from the decoded data (entry count x 4)
    u32 paletteBlockBytes = 0; // the palette block, at least a full palette row set for the bit depth
    u64 pixelBytes = 0;        // bits x width x height / 8: must be present in the decoded data
    u64 pixelBlockBytes = 0;   // the pixel block (at least 256, and whole compressed blocks)
    u32 byteSize = 0;          // the texture's byte-size argument
    u8 kind = 0;
};

// False for a header that makes no texture: no bits, width or height; a format
// and bit depth outside the table; a palette count without a palette block;
// 4-bit indices without a palette.
bool pixieTexturePlan(const PixieImageHeader& h, PixieTexturePlan& plan);
