#pragma once
// The six QZCMP_V1 decoders and the one-level dispatcher.
//
// All share one signature. `block` holds `blockSize` readable bytes; nothing
// past them or past the header's packed size is read. When *outData is null
// the decoder allocates the output with jn::memory (free it with
// jn::memory::free) and stores it there; otherwise *outData is the caller's
// buffer of `capacity` bytes, and a result that does not fit fails with
// OutputTooSmall. `limit` caps the bytes wanted (type 4 only; the others
// ignore it).
//
// On Ok the output holds exactly *outSize decoded bytes. On any failure
// *outSize is 0, an allocated output is freed (*outData null) and a caller's
// buffer keeps no partial result: whatever the decoder wrote is cleared.

#include "Core/Decode/QzcmpHeader.h"
#include "Core/Decode/QzcmpStatus.h"
#include "Core/Types.h"

using QzcmpDecoder = QzcmpStatus (*)(const u8* block, u32 blockSize, u8** outData, u32* outSize, u32 capacity,
    u32 limit);

QzcmpStatus qzcmpDecodeRle(const u8* block, u32 blockSize, u8** outData, u32* outSize, u32 capacity, u32 limit);
QzcmpStatus qzcmpDecodeSlide(const u8* block, u32 blockSize, u8** outData, u32* outSize, u32 capacity, u32 limit);
QzcmpStatus qzcmpDecodeHuffman(const u8* block, u32 blockSize, u8** outData, u32* outSize, u32 capacity,
    u32 limit);
QzcmpStatus qzcmpDecodeLz(const u8* block, u32 blockSize, u8** outData, u32* outSize, u32 capacity, u32 limit);
QzcmpStatus qzcmpDecodeZlib(const u8* block, u32 blockSize, u8** outData, u32* outSize, u32 capacity, u32 limit);
QzcmpStatus qzcmpDecodeLzZlib(const u8* block, u32 blockSize, u8** outData, u32* outSize, u32 capacity,
    u32 limit);

// One level, by the block's type: 7 zlib, 4 LZ (with `limit`), 2 window LZ,
// 8 LZ then zlib. Types 1 and 3 and anything else are Unsupported.
QzcmpStatus qzcmpDecode(const u8* block, u32 blockSize, u8** outData, u32* outSize, u32 capacity, u32 limit);

// The decoder of an encode type, or null.
QzcmpDecoder qzcmpDecoderFor(u32 encodeType);
