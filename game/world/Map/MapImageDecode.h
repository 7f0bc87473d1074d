#pragma once
// The compressed image files of blocks and bank images (.lzs: 4 leading
// bytes, the 12-byte head {decoded size, stored size counted from the head,
// escape}, the stream) decoded from what a read brought in.

#include "Core/Types.h"

// A new buffer (jn::memory) of the decoded image and its size in `decoded`;
// null when the stored size is 0 or less, the stream does not fit the
// `available` bytes, it cannot produce the decoded size, or no buffer is left.
u8* decodeStoredImage(const u8* file, u64 available, u32& decoded);
