#pragma once
// Writer of IMQ images (image files and blocks of stored block files), raw or
// as the unit-command stream.

#include "Core/Types.h"

#include <vector>

namespace tools {

using Bytes = std::vector<u8>;

struct ImqImage {
    u8 bpp = 8;
    u16 stride = 0; // bytes per row
    u16 rows = 0;
    u8 extraFlags = 0; // e.g. 0x20 for kind 1
    bool stored = false;
    u32 unitBytes = 2; // 2 or 4 for the stream
    std::vector<u32> palette;
    Bytes pixels; // rows x stride
};

// The command stream for the pixels, using every command kind where it pays:
// literal runs, repeats from the literal pool, copies from left, above,
// above-left and above-right. `forceLongLength` writes the 6-byte length form.
Bytes imqEncodeStream(const Bytes& pixels, u32 stride, u32 unitBytes, bool forceLongLength = false);
// A stream from hand-made commands and literal units.
Bytes imqRawStream(const Bytes& commands, const Bytes& literals, bool longLength = false);

// Header, palette and pixel data (raw rows or imqEncodeStream).
Bytes writeImq(const ImqImage& image);
// Header and palette followed by a given stream (or raw bytes).
Bytes writeImqWithData(u8 bpp, u16 stride, u16 rows, u8 flags, const std::vector<u32>& palette,
    const Bytes& data);

} // namespace tools
