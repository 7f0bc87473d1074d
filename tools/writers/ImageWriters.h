#pragma once
// Writers of the image files the engine reads: TGA (written bottom row first,
// as the reader expects), DDS and the PLUMTEX1 container.

#include <cstdint>
#include <string>
#include <vector>

namespace tools {

using Bytes = std::vector<std::uint8_t>;

// 32-bit TGA from top-row-first BGRA pixels.
Bytes writeTga32(int width, int height, const Bytes& bgra, int imageIdLength = 0);
// 8-bit grey TGA (image type 3) from top-row-first bytes.
Bytes writeTgaGrey(int width, int height, const Bytes& grey);
// 8-bit colour-mapped TGA; palette entries are RGBA (red first), written as
// B,G,R(,A) with `entryBits` 24 or 32.
Bytes writeTgaMapped(int width, int height, const Bytes& indices, const std::vector<std::uint32_t>& rgba,
    int entryBits);
// A top-left-origin uncompressed 32-bit TGA, for other image tools to read.
Bytes writeTgaTopLeft(int width, int height, const Bytes& bgra);

// DDS with a FourCC ("DXT1", "DXT3", "DXT5") and its block data, or 32-bit (fourCC empty).
Bytes writeDds(int width, int height, const std::string& fourCC, const Bytes& data);

// PLUMTEX1: compression 0 stored, 1 LZ, 2 zlib. The pixel data is padded to a
// multiple of 128 bytes as its size field says.
Bytes writePlumTex(std::uint32_t formatCode, int width, int height, int kind, int rowPitch,
    const std::vector<std::uint32_t>& palette, const Bytes& pixels, int compression);

// BC1 blocks of a solid colour (r, g, b 8-bit), for fixtures.
Bytes solidBc1(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b);

} // namespace tools
