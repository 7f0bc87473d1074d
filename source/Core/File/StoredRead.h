#pragma once

#include "Core/File/BlockDecodeRequest.h"
#include "Core/Types.h"

// A decode request with a fresh `storedSize`-byte block for the stored bytes;
// null when memory runs out.
BlockDecodeRequest* newStoredDecodeRequest(CFileHandle* handle, u8* destination, u32 offset, u32 size,
    u32 storedSize);
// The completion of a stored read (run on the thread that executed the read):
// decodes the range, records a failure in the request and its handle, and hands
// the stored block and the request to the deferred-free list.
void decodeStoredRead(void* request);
// A stored read that was cancelled: its request and stored block go to the
// deferred-free list undecoded.
void discardStoredDecodeRequest(void* request);
