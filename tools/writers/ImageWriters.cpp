/*
 * Builds TGA, DDS and PLUMTEX1 files in memory from pixels or blocks the caller has ready. Each
 * writer fills a fixed-size header at known byte offsets, then appends the pixel data; the
 * PLUMTEX1 writer also pads its payload and can compress it. The TGA writers share one header
 * builder, and those with a bottom-left origin also share the row-flipping helper. Bad sizes or
 * options that are checked end in std::invalid_argument, so no partial file is returned.
 */
#include "writers/ImageWriters.h"

#include "writers/QzcmpWriter.h"

#include <cstring>
#include <stdexcept>

namespace tools {
namespace {

// Overwrites bytes that must already exist; the buffer is not grown. Bits above the low 16 are
// dropped, so sizes have to stay within 65535.
void put16(Bytes& b, size_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(Bytes& b, size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Fields not set here stay zero, among them the first palette index and the image origin. The
// descriptor carries the alpha bit count in its low four bits and the top-origin flag in 0x20.
Bytes tgaHeader(int width, int height, int type, int mapLength, int entryBits, int depth, int descriptor)
{
    Bytes h(18, 0);
    h[1] = mapLength ? 1 : 0;
    h[2] = static_cast<std::uint8_t>(type);
    put16(h, 5, static_cast<std::uint32_t>(mapLength));
    h[7] = static_cast<std::uint8_t>(entryBits);
    put16(h, 12, static_cast<std::uint32_t>(width));
    put16(h, 14, static_cast<std::uint32_t>(height));
    h[16] = static_cast<std::uint8_t>(depth);
    h[17] = static_cast<std::uint8_t>(descriptor);
    return h;
}

// Expects src to hold at least rowBytes x height bytes. With height 3 the rows go out as 2, 1, 0;
// with height 0 nothing is added.
void appendRowsBottomFirst(Bytes& out, const Bytes& src, int rowBytes, int height)
{
    for (int y = height - 1; y >= 0; --y)
        out.insert(out.end(), src.begin() + static_cast<long>(y) * rowBytes,
            src.begin() + static_cast<long>(y + 1) * rowBytes);
}

} // namespace

Bytes writeTga32(int width, int height, const Bytes& bgra, int imageIdLength)
{
    // The flip below reads whole rows by position, so a short buffer would be read past its end.
    if (bgra.size() != static_cast<size_t>(width) * height * 4)
        throw std::invalid_argument("writeTga32: pixel count");
    Bytes out = tgaHeader(width, height, 2, 0, 0, 32, 8);
    out[0] = static_cast<std::uint8_t>(imageIdLength);
    // The id field sits between header and pixels, and its length must fit the single byte at
    // offset 0, so 0 to 255. The filler is nonzero, so a reader that fails to skip it shows wrong
    // pixels.
    out.insert(out.end(), static_cast<size_t>(imageIdLength), 0xAB);
    appendRowsBottomFirst(out, bgra, width * 4, height);
    return out;
}

Bytes writeTgaGrey(int width, int height, const Bytes& grey)
{
    if (grey.size() != static_cast<size_t>(width) * height)
        throw std::invalid_argument("writeTgaGrey: pixel count");
    Bytes out = tgaHeader(width, height, 3, 0, 0, 8, 0);
    appendRowsBottomFirst(out, grey, width, height);
    return out;
}

Bytes writeTgaMapped(int width, int height, const Bytes& indices, const std::vector<std::uint32_t>& rgba, int entryBits)
{
    if (indices.size() != static_cast<size_t>(width) * height || (entryBits != 24 && entryBits != 32))
        throw std::invalid_argument("writeTgaMapped");
    Bytes out = tgaHeader(width, height, 1, static_cast<int>(rgba.size()), entryBits, 8, 0);
    // Red is in the low byte of an entry: 0x80332211 is written as 33 22 11, followed by 80 when
    // entries have 32 bits.
    for (std::uint32_t c : rgba) {
        out.push_back(static_cast<std::uint8_t>(c >> 16)); // B
        out.push_back(static_cast<std::uint8_t>(c >> 8));  // G
        out.push_back(static_cast<std::uint8_t>(c));       // R
        if (entryBits == 32)
            out.push_back(static_cast<std::uint8_t>(c >> 24));
    }
    appendRowsBottomFirst(out, indices, width, height);
    return out;
}

Bytes writeTgaTopLeft(int width, int height, const Bytes& bgra)
{
    // Flag 0x20 declares the first row to be the top one, so the rows are appended without
    // flipping. The caller must pass width x height x 4 bytes.
    Bytes out = tgaHeader(width, height, 2, 0, 0, 32, 0x28); // top-left origin, 8 alpha bits
    out.insert(out.end(), bgra.begin(), bgra.end());
    return out;
}

Bytes writeDds(int width, int height, const std::string& fourCC, const Bytes& data)
{
    // 4 bytes of magic and the 124-byte header, whose own size goes in at offset 4.
    Bytes out(128, 0);
    std::memcpy(out.data(), "DDS ", 4);
    put32(out, 4, 124);
    put32(out, 12, static_cast<std::uint32_t>(height));
    put32(out, 16, static_cast<std::uint32_t>(width));
    put32(out, 76, 32);
    if (!fourCC.empty()) {
        if (fourCC.size() != 4)
            throw std::invalid_argument("writeDds: fourCC");
        put32(out, 80, 0x4);
        std::memcpy(out.data() + 84, fourCC.data(), 4);
    } else {
        // 0x41 marks uncompressed colour with alpha. The masks below put blue in the lowest byte,
        // so data is expected in B, G, R, A order.
        put32(out, 80, 0x41);
        put32(out, 88, 32);
        put32(out, 92, 0x00FF0000);
        put32(out, 96, 0x0000FF00);
        put32(out, 100, 0x000000FF);
        put32(out, 104, 0xFF000000);
    }
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes writePlumTex(std::uint32_t formatCode, int width, int height, int kind, int rowPitch,
    const std::vector<std::uint32_t>& palette, const Bytes& pixels, int compression)
{
    if (palette.size() > 256)
        throw std::invalid_argument("writePlumTex: palette");
    Bytes header(128, 0);
    std::memcpy(header.data(), "PLUMTEX1", 8);
    put32(header, 20, formatCode);
    put16(header, 24, static_cast<std::uint32_t>(width));
    put16(header, 28, static_cast<std::uint32_t>(height));
    // A count of 256 does not fit in a byte and is stored as 0xFF.
    header[33] = palette.size() == 256 ? 0xFF : static_cast<std::uint8_t>(palette.size());
    header[35] = static_cast<std::uint8_t>(kind);
    header[37] = static_cast<std::uint8_t>(compression);
    put16(header, 40, static_cast<std::uint32_t>(rowPitch));
    // Holds the pixel size before padding and compression.
    put32(header, 44, static_cast<std::uint32_t>(pixels.size()));

    Bytes payload;
    for (std::uint32_t c : palette)
        for (int i = 0; i < 4; ++i)
            payload.push_back(static_cast<std::uint8_t>(c >> (8 * i)));
    payload.insert(payload.end(), pixels.begin(), pixels.end());
    // Only the pixel part is rounded up: 300 pixel bytes become 384, and the palette's bytes come
    // on top of that.
    payload.resize(palette.size() * 4 + (pixels.size() + 127) / 128 * 128, 0);

    // Palette and padded pixels are compressed together as one stream, while the 128-byte header
    // stays plain.
    if (compression == 1)
        payload = encodeQzcmpLz(payload);
    else if (compression == 2)
        payload = encodeQzcmpZlib(payload);
    else if (compression != 0)
        throw std::invalid_argument("writePlumTex: compression");
    header.insert(header.end(), payload.begin(), payload.end());
    return header;
}

Bytes solidBc1(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    // Packs to 5, 6 and 5 bits by dropping the low ones: (255, 128, 0) gives 0xF800 | 0x0400 =
    // 0xFC00.
    std::uint16_t c = static_cast<std::uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
    Bytes out;
    // Partial blocks at the edges count as whole, so 5 x 5 pixels need 4 blocks.
    int blocks = ((width + 3) / 4) * ((height + 3) / 4);
    for (int i = 0; i < blocks; ++i) {
        // Both end colours are the same and the index bits are zero, so each pixel takes the first
        // colour.
        std::uint8_t block[8] = {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
            static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), 0, 0, 0, 0};
        out.insert(out.end(), block, block + 8);
    }
    return out;
}

} // namespace tools
