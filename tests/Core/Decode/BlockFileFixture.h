#pragma once
// A stored block file whose blocks use several encodings, and its content.

#include "writers/BlockFileWriter.h"
#include "writers/ImqWriter.h"
#include "writers/QzcmpWriter.h"

namespace blocktest {

using tools::Bytes;

inline constexpr u32 kBlockSize = 2048;

inline Bytes content()
{
    Bytes c(5 * kBlockSize - 300);
    u32 x = 77;
    for (size_t i = 0; i < c.size(); ++i) {
        x = x * 1664525u + 1013904223u;
        c[i] = (i / 512) % 2 ? u8(x >> 24) : u8('A' + (i % 61) % 26);
    }
    return c;
}

// Blocks: LZ, zlib, an 8-bit IMQ image of 32 rows of 64, run-length inside
// LZ, Huffman (the short last block).
inline Bytes file(const Bytes& c)
{
    u32 index = 0;
    return tools::writeBlockFile(c, kBlockSize, [&](const Bytes& piece) {
        switch (index++) {
        case 0: return tools::encodeQzcmpLz(piece);
        case 1: return tools::encodeQzcmpZlib(piece);
        case 2: {
            tools::ImqImage img;
            img.bpp = 8;
            img.stride = 64;
            img.rows = 32;
            img.pixels = piece;
            return tools::writeImq(img);
        }
        case 3: return tools::encodeQzcmpLz(tools::encodeQzcmpRle(piece));
        default: return tools::encodeQzcmpHuffman(piece);
        }
    });
}

} // namespace blocktest
