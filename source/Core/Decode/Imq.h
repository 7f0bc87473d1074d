#pragma once
// IMQ images: a 32-byte header, a palette, then the rows stored raw or as a
// stream of commands over 2- or 4-byte units (literal runs, repeats from a
// literal pool, copies from the left, above, above-left and above-right).
//
// One module for both users. Stored block files size an image by
// imqBlockWidth (24-bit rows are three bytes a pixel) and decode it with
// imqDecode; the image reader sizes it by imqImageWidth and decodes the
// pixels with imqDecodeUnits itself. Everything reads from (data, size).

#include "Core/Types.h"

#include <cstddef>

inline constexpr u32 kImqHeaderSize = 32;

enum ImqFlags : u8 {
    kImqStored = 0x01,    // rows stored raw
    kImqWideUnits = 0x02, // the stream works in 4-byte units (else 2-byte)
    kImqKind = 0x20,      // the image reader's kind 1
};

struct ImqHeader {
    u16 stride = 0; // bytes per row
    u8 flags = 0;
    u8 bpp = 0;
    u16 rows = 0;
    u16 paletteCount = 0;
    u64 paletteOffset = kImqHeaderSize;
    u64 pixelOffset = kImqHeaderSize; // after the palette
};

// The first four bytes are "IMQ" and a zero byte.
bool imqIsImage(const u8* block, size_t size);
// Magic, the whole header and the whole palette inside the data.
bool imqReadHeader(const u8* data, size_t size, ImqHeader& out);

// Bits a pixel takes in a row: 1, 2, 4, 8, 16, 24 or 32.
u32 imqStorageBits(u32 bpp);
// (storageBits(bpp) x width + 7) / 8.
u32 imqRowBytes(u32 bpp, u32 width);
// Width of a block-file image: stride / 4, / 3, / 2, x 1, x 2, x 4 or x 8 by
// the storage bits.
u32 imqBlockWidth(u32 bpp, u32 stride);
// Width of an image file: bits <= 4: stride x 2; 5-8: stride; 9-16: stride / 2;
// 17-32: stride / 4.
u32 imqImageWidth(u32 bpp, u32 stride);

// Header facts of a block, each output optional; false for a null block, a
// wrong magic or a header or palette beyond the data. Width by imqBlockWidth.
bool imqGetInfo(const u8* block, size_t size, u32* width, u32* height, u32* bpp, u32* paletteCount);

enum class ImqStreamStatus {
    Ok,
    OutsideReferences, // complete, but some units came from before the output or
                       // the literal pool and were taken as zero
    Truncated,         // commands or literals ran out before the output was full
};

// The unit decoder: fills out[0, outSize) (rows x stride) from the stream at
// `stream` (streamSize bytes): a u16 length L (0: a u32 follows), L bytes of
// commands, then the literal units. A command that would write past the end
// is cut there.
ImqStreamStatus imqDecodeUnits(const u8* stream, size_t streamSize, u32 unitBytes, u32 stride, u8* out,
    size_t outSize);

// Decodes a block into destination (destinationCapacity bytes) and returns
// the rows produced: maxRows, or 0 when the magic is wrong, the header's
// stride is not expectedStride, its rows exceed maxRows, the result does not
// fit, the data is short or the stream references anything outside itself.
u32 imqDecode(u8* destination, size_t destinationCapacity, const u8* block, size_t blockSize, u32 expectedStride,
    u32 maxRows);
