#pragma once
// The .lzs stream: a 16-byte header and an escape-coded LZ stream. The
// character animations in the character-animation pack are stored this way.
//
// Header (little-endian): +0 u32 unused, +4 u32 unpacked size, +8 u32 packed
// size counted from +4 (the stream is packed size - 12 bytes from +16),
// +12 u32 escape value (above 255 nothing is an escape).
//
// Items: a byte other than the escape is itself; escape escape is one escape
// byte; escape d n copies n bytes from D back, D = d - 1 above the escape
// and d below it, so distances 0 to 254 skip the escape's own value.

#include "Core/Types.h"

constexpr u32 kLzsHeaderSize = 16;

struct LzsHeader {
    u32 unpackedSize = 0;
    u32 packedSize = 0;
    u32 escape = 0;
};

// Reads the header of a file of `fileSize` bytes; false when the file is
// shorter than the header.
bool lzsReadHeader(const u8* file, u64 fileSize, LzsHeader& out);

// The stream bytes the decoder may read: what the packed size promises, but
// never past the loaded file.
u32 lzsStreamLength(const LzsHeader& header, u64 fileSize);

// The most bytes `streamLength` bytes of stream can produce (every three bytes
// a copy of 255), so a header asking for more cannot be honest.
u64 lzsMaxUnpacked(u32 streamLength);

// Decodes into dst (unpackedSize bytes). `header` points at offset 4 of the
// file and `streamAvailable` bytes of stream follow offset 16 in memory. The
// output is cleared first, so bytes the stream does not reach are zero. A copy
// passing the end of the output, reaching before its start, or an item cut off
// by the end of the stream ends decoding. Overlapping copies repeat bytes
// forward, one at a time (the usual run meaning).
void lzsDecode(const u8* header, u32 unpackedSize, u8* dst, u32 packedSize, u32 escape, u32 streamAvailable);

// Decodes a whole .lzs file into a new buffer (jn::memory::alloc, alignment
// 16) of the unpacked size, stored in `unpackedSize`. Null when the file is
// shorter than its header, when its stream cannot back the unpacked size, or
// when the buffer is refused; the caller frees the buffer with
// jn::memory::free.
u8* lzsDecodeFile(const u8* file, u64 fileSize, u32& unpackedSize);
