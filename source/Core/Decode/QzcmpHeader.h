#pragma once
// The 20-byte header that starts every QZCMP_V1 block, read with explicit
// little-endian loads from (data, size).

#include "Core/Decode/QzcmpStatus.h"
#include "Core/Types.h"

#include <cstddef>

inline constexpr u32 kQzcmpHeaderSize = 20;
// Type 3 carries its packed size in bits: the header and the 256 frequencies
// come to 1044 bytes, so a bit count below 8352 cannot even hold them.
inline constexpr u32 kQzcmpHuffmanPayload = 1044;
inline constexpr u32 kQzcmpHuffmanMinBits = kQzcmpHuffmanPayload * 8;
// Nothing the game stores decodes to more than this; a header that claims more
// is taken as damaged rather than allocated for.
inline constexpr u32 kQzcmpMaxUnpacked = 256u << 20;
// Blocks nested inside blocks, as CQzcmp unwraps them.
inline constexpr u32 kQzcmpMaxNesting = 16;
inline constexpr u32 kQzcmpNoLimit = 0xFFFFFFFFu;

enum QzcmpType : u32 {
    kQzcmpRle = 1,
    kQzcmpSlide = 2,
    kQzcmpHuffman = 3,
    kQzcmpLz = 4,
    kQzcmpZlib = 7,
    kQzcmpLzZlib = 8,
};

struct QzcmpHeader {
    u32 encodeType = 0;
    u32 packedSize = 0;   // bytes, header included; bits for type 3
    u32 unpackedSize = 0;
    // The block's extent in bytes (the packed size in bytes, rounded up for type 3).
    u32 blockBytes = 0;
};

inline u32 readLe32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }
inline u16 readLe16(const u8* p) { return u16(p[0] | p[1] << 8); }

// True when the data begins with the eight magic bytes.
bool qzcmpHasMagic(const u8* data, size_t size);

// Reads and checks a header against the bytes actually available: magic, a
// packed size that fits the data and holds the type's fixed part, an unpacked
// size within kQzcmpMaxUnpacked. The encode type is not checked here.
QzcmpStatus qzcmpReadHeader(const u8* data, size_t size, QzcmpHeader& out);
