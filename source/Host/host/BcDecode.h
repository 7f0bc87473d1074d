#pragma once
// Block-compressed pixels (BC1, BC2, BC3) decoded on the CPU, for drivers
// without S3TC and for tools that compare pixels.

#include "Core/Types.h"

#include <cstddef>

// Bytes of BC data for an image: whole 4x4 blocks, partial edge blocks included.
u64 bcDataSize(u32 width, u32 height, u32 blockBytes);

// Decodes `bc` (bcSize bytes) into width x height RGBA pixels (red first).
// `format` is 1, 2 or 3. False when the data is shorter than the image needs.
bool bcDecodeToRgba(u32 format, const u8* bc, size_t bcSize, u32 width, u32 height, u8* rgba);
