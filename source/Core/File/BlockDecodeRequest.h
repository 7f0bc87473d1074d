#pragma once

#include "Core/Types.h"

class CFileHandle;

// One range decode of a stored block file: decode `size` content bytes starting
// at content offset `offset` from the `storedSize` bytes at `stored` into
// `destination`. Made by the handle reads (and the file cache) and handed to
// decodeBlocksOnRead / decompressBlocks; allocated with jn::memory::alloc
// (alignment 16) when it travels through a read's completion.
struct BlockDecodeRequest {
    u8* destination = nullptr;
    u8* stored = nullptr;
    u32 offset = 0;
    u32 size = 0;
    // Length of `stored`: the decoder never reads past it.
    u32 storedSize = 0;
    // 0 when the range was decoded; negative when the stored bytes were bad, in
    // which case the destination range has been cleared.
    i32 status = 0;
    // The handle the read was made through, or null (file cache hits). A decode
    // completion that fails stores a negative result in it (CFileHandle::failRead).
    CFileHandle* handle = nullptr;
};
