#pragma once
// The type-4 LZ stream, shared by type 4 and the first stage of type 8.

#include "Core/Decode/QzcmpStatus.h"
#include "Core/Types.h"

// Decodes from [in, end) into dst until `total` bytes are written; *written
// says how far it got. A match reaching before the output is Corrupt.
QzcmpStatus qzcmpLzStream(const u8* in, const u8* end, u8* dst, u32 total, u32* written);
