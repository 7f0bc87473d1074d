#pragma once
// One-shot zlib inflation with the engine's allocator.

#include "Core/Types.h"

// Inflates the zlib stream at source (sourceLength bytes) into destination,
// which holds *destinationLength bytes. Returns zlib's status: Z_OK with
// *destinationLength = the bytes produced when the stream ended; Z_DATA_ERROR
// for a stream that wants a dictionary or ends before its input does, and
// zlib's own status for the rest (Z_BUF_ERROR: it did not fit).
int qzcmpInflate(u8* destination, u32* destinationLength, const u8* source, u32 sourceLength);

// zlib's allocation hooks over jn::memory (alignment 16).
void* qzcmpZalloc(void* opaque, unsigned items, unsigned itemSize);
void qzcmpZfree(void* opaque, void* address);
