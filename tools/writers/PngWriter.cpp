/*
 * Builds a PNG in memory: the pixel rows are copied behind their filter bytes, compressed in one
 * call and wrapped into chunks. A size mismatch or a zlib failure throws, so no partial picture is
 * returned.
 */
#include "writers/PngWriter.h"

#include <stdexcept>
#include <string>
#include <zlib.h>

namespace tools {
namespace {

using Bytes = std::vector<std::uint8_t>;

// PNG integers are big-endian, so the highest byte goes first.
void putU32(Bytes& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Length, type, data and the CRC over type and data.
void putChunk(Bytes& out, const char (&type)[5], const Bytes& data)
{
    // The length covers the data alone, without the type or the CRC.
    putU32(out, static_cast<std::uint32_t>(data.size()));
    const size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, out.data() + typeAt, static_cast<uInt>(out.size() - typeAt));
    putU32(out, static_cast<std::uint32_t>(crc));
}

} // namespace

Bytes writePng(std::uint32_t width, std::uint32_t height, const Bytes& rgb)
{
    // Widened first, because three times a large width would not fit 32 bits.
    const std::uint64_t row = std::uint64_t(width) * 3;
    if (width == 0 || height == 0 || row * height != rgb.size())
        throw std::invalid_argument("png: " + std::to_string(width) + "x" + std::to_string(height) + " picture with "
            + std::to_string(rgb.size()) + " bytes of pixels");

    // Each row starts with its filter type, 0: the bytes as they are.
    Bytes raw;
    // One extra byte per row: a 2x2 picture takes (6 + 1) * 2 = 14 bytes.
    raw.reserve(static_cast<size_t>((row + 1) * height));
    for (std::uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.insert(raw.end(), rgb.begin() + static_cast<std::ptrdiff_t>(row * y),
            rgb.begin() + static_cast<std::ptrdiff_t>(row * (y + 1)));
    }
    // The worst-case size goes in as the buffer's capacity; compress2 replaces it with the size
    // actually used, to which the buffer is then cut.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("png: zlib could not compress the picture");
    packed.resize(packedSize);

    Bytes header;
    putU32(header, width);
    putU32(header, height);
    // 8 bits a channel, colour type 2 (RGB), deflate, filtering method 0, no interlace.
    header.insert(header.end(), {8, 2, 0, 0, 0});

    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", packed);
    putChunk(out, "IEND", {});
    return out;
}

} // namespace tools
