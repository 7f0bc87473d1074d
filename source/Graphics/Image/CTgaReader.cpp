/*
 * Checks a TGA header and turns the image into a top-down buffer. accepts() settles which mixes of
 * depth and colour map are taken, and decode() runs it again before reading further. One of three
 * paths follows: 32-bit rows copied as they are, grey bytes widened to 32 bits, or indices copied
 * beside a palette rebuilt as four-byte entries. Each path checks the file length before it
 * allocates.
 */
#include "Graphics/Image/CTgaReader.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/Image/ImageBytes.h"

#include <cstring>
#include <string>

using namespace image_bytes;

// Reads as far as h[16], so the header must be whole; decode() and createImageReader() test the
// size first. A header with only one of map length and entry size set is neither mapped nor
// unmapped: it passes at 32 bits and fails at 8.
bool CTgaReader::accepts(const u8* h)
{
    u16 mapLength = u16At(h, 5);
    u8 entrySize = h[7];
    u8 depth = h[16];
    bool mapped = mapLength != 0 && entrySize != 0;
    bool unmapped = mapLength == 0 && entrySize == 0;
    if (depth == 32)
        return !mapped;
    if (depth == 8)
        return h[2] == 3 ? unmapped : mapped;
    return false;
}

bool CTgaReader::decode(void** pixels, void** palette)
{
    *pixels = nullptr;
    *palette = nullptr;
    auto fail = [&](const char* why) {
        jn::base::print(2, __FILE__, __LINE__, "CTgaReader::decode", std::string(name ? name : "(tga)") + ": " + why, true);
        jn::memory::free(*pixels);
        jn::memory::free(*palette);
        *pixels = nullptr;
        *palette = nullptr;
        return false;
    };
    if (size < kHeaderSize || !accepts(data))
        return fail("not a TGA this engine reads");
    const u8 type = data[2];
    // accepts() does not look at this bit, so a run-length file can get a reader and is turned
    // down only here.
    if (type & 8)
        return fail("run-length TGA images are not supported");
    width = u16At(data, 12);
    height = u16At(data, 14);
    if (width == 0 || height == 0)
        return fail("the image has no pixels");
    const u8 depth = data[16];
    const u64 start = kHeaderSize + data[0]; // pixel data follows the image ID
    const u64 count = static_cast<u64>(width) * height;
    kind = 0;

    if (depth == 32) {
        if (!fits(size, start, count * 4))
            return fail("pixel data runs past the end of the file");
        bitsPerPixel = 32;
        formatCode = 0x2000001;
        rowPitch = static_cast<u32>(width) * 4;
        *pixels = allocPixels(count * 4);
        if (!*pixels && count)
            return fail("out of memory");
        // Rows are taken from the end of the file backwards: with a height of 3, output row 0
        // comes from file row 2. The bytes within a pixel keep their order.
        for (u32 y = 0; y < height; ++y)
            std::memcpy(static_cast<u8*>(*pixels) + static_cast<u64>(y) * rowPitch,
                data + start + static_cast<u64>(height - 1 - y) * rowPitch, rowPitch);
        // allocPixels() refuses more than 0x40000000 bytes, so the count fits 32 bits here.
        m_pixelBytes = static_cast<u32>(count * 4);
        return true;
    }

    if (type == 3) {
        if (!fits(size, start, count))
            return fail("pixel data runs past the end of the file");
        bitsPerPixel = 32;
        formatCode = 0x2000001;
        rowPitch = static_cast<u32>(width) * 4;
        *pixels = allocPixels(count * 4);
        if (!*pixels && count)
            return fail("out of memory");
        u8* out = static_cast<u8*>(*pixels);
        for (u32 y = 0; y < height; ++y) {
            const u8* row = data + start + static_cast<u64>(height - 1 - y) * width;
            for (u32 x = 0; x < width; ++x) {
                u8* px = out + (static_cast<u64>(y) * width + x) * 4;
                px[0] = px[1] = px[2] = row[x];
                px[3] = 0;
            }
        }
        m_pixelBytes = static_cast<u32>(count * 4);
        return true;
    }

    // Colour-mapped.
    const u16 entries = u16At(data, 5);
    const u8 entryBits = data[7];
    if (entryBits != 24 && entryBits != 32)
        return fail("colour-map entries must be 24 or 32 bits");
    const u64 entryBytes = entryBits / 8;
    const u64 paletteBytes = entries * entryBytes;
    if (!fits(size, start, paletteBytes) || !fits(size, start + paletteBytes, count))
        return fail("colour map or indices run past the end of the file");
    bitsPerPixel = 8;
    formatCode = 0x800001;
    paletteCount = entries;
    rowPitch = width;
    *palette = allocPixels(static_cast<u64>(entries) * 4);
    *pixels = allocPixels(count);
    // One allocation may have worked while the other failed; fail() frees both pointers.
    if ((!*palette && entries) || (!*pixels && count))
        return fail("out of memory");
    u8* pal = static_cast<u8*>(*palette);
    for (u32 i = 0; i < entries; ++i) {
        // File entries run blue, green, red, and the palette is written red first. Bytes 10, 20,
        // 30 become 30, 20, 10, and a 24-bit entry gets 255 as its fourth byte.
        const u8* e = data + start + i * entryBytes;
        pal[i * 4 + 0] = e[2];
        pal[i * 4 + 1] = e[1];
        pal[i * 4 + 2] = e[0];
        pal[i * 4 + 3] = entryBits == 32 ? e[3] : 255;
    }
    const u8* indices = data + start + paletteBytes;
    for (u32 y = 0; y < height; ++y)
        std::memcpy(static_cast<u8*>(*pixels) + static_cast<u64>(y) * width,
            indices + static_cast<u64>(height - 1 - y) * width, width);
    m_pixelBytes = static_cast<u32>(count);
    return true;
}
