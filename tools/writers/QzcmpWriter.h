#pragma once
// Writers of QZCMP_V1 blocks of every encode type, the counterparts of the
// engine's decoders, for test fixtures, fuzz seeds and the sample data.

#include "Core/Types.h"

#include <vector>

namespace tools {

using Bytes = std::vector<u8>;

// Header + payload; the packed size is computed (in bits for type 3).
Bytes qzcmpWrap(u32 type, const Bytes& payload, u32 unpackedSize);

// The bare streams.
Bytes qzcmpRleStream(const Bytes& data);
Bytes qzcmpSlideStream(const Bytes& data);
// Back distances up to 4096, lengths up to 514; never a distance shorter than
// its length, so no match depends on how overlapping copies behave.
Bytes qzcmpLzStream(const Bytes& data);

// Whole blocks.
Bytes encodeQzcmpRle(const Bytes& data);
Bytes encodeQzcmpSlide(const Bytes& data);
// A single-symbol input gets a second symbol of frequency 1 so the tree has codes.
Bytes encodeQzcmpHuffman(const Bytes& data);
Bytes encodeQzcmpLz(const Bytes& data);
Bytes encodeQzcmpZlib(const Bytes& data, int level = 6);
Bytes encodeQzcmpLzZlib(const Bytes& data, int level = 6);
// By type (1, 2, 3, 4, 7 or 8); empty for another type.
Bytes encodeQzcmp(u32 type, const Bytes& data);

} // namespace tools
