#pragma once
// The most bytes a QZCMP_V1 stream can decode to, from the best ratio each
// encoding allows. A header claiming more than its stream can give would only
// end in a truncated stream, so the decoders refuse it before they allocate
// the claimed size: a damaged header costs nothing, and nothing reads a large
// block into memory for a file that cannot fill it.

#include "Core/Types.h"

// For `streamLength` payload bytes (bits for type 3, whose every symbol takes
// one bit at least): run length 127 bytes per 2-byte run; both LZ forms 514
// bytes per 3-byte match; zlib 1032 bytes per byte (a 258-byte match in two
// bits). 0 for an unknown type.
u64 qzcmpMostDecoded(u32 encodeType, u64 streamLength);

// True when `claimed` bytes can come out of `streamLength` of that encoding.
inline bool qzcmpStreamCanGive(u32 encodeType, u64 streamLength, u64 claimed)
{
    return claimed <= qzcmpMostDecoded(encodeType, streamLength);
}
