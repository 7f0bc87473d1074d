/*
 * Reads a DDS header, works out the pixel format and byte count, and copies the pixel data into a
 * block of its own. Checks come before the reads they protect: the header size before any field,
 * the data range before the allocation and copy. A failure is logged and leaves both output
 * pointers null, though the format fields may already have changed.
 */
#include "Graphics/Image/CDdsReader.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/Image/ImageBytes.h"

#include <cstring>
#include <string>

using namespace image_bytes;

bool CDdsReader::decode(void** pixels, void** palette)
{
    *pixels = nullptr;
    *palette = nullptr;
    auto fail = [&](const std::string& why) {
        jn::base::print(2, __FILE__, __LINE__, "CDdsReader::decode", std::string(name ? name : "(dds)") + ": " + why, true);
        return false;
    };
    if (size < kHeaderSize)
        return fail("header cut short");
    height = static_cast<u16>(u32At(data, 12));
    width = static_cast<u16>(u32At(data, 16));
    const u32 flags = u32At(data, 80);
    u64 bytes;
    kind = 0;
    // This flag says that a four-character code at offset 84 names the compression; without it the
    // bit count at 88 decides.
    if (flags & 0x4) {
        const u8* cc = data + 84;
        u64 blockBytes;
        if (std::memcmp(cc, "DXT1", 4) == 0) {
            bitsPerPixel = 4;
            formatCode = 0x400002;
            blockBytes = 8;
        } else if (std::memcmp(cc, "DXT3", 4) == 0) {
            bitsPerPixel = 8;
            formatCode = 0x800002;
            blockBytes = 16;
        } else if (std::memcmp(cc, "DXT5", 4) == 0) {
            bitsPerPixel = 8;
            formatCode = 0x800003;
            blockBytes = 16;
        } else {
            return fail("unknown compression");
        }
        // Partial 4x4 blocks at the right and bottom edges are whole blocks in the file.
        bytes = ((width + 3ull) / 4) * ((height + 3ull) / 4) * blockBytes;
        // A 5 x 5 DXT1 image has 2 x 2 blocks of 8 bytes, 32 in all.
        dataSize = static_cast<u32>(bytes);
    } else {
        bitsPerPixel = u32At(data, 88) == 32 ? 32 : 8;
        formatCode = bitsPerPixel == 32 ? 0x2000001 : kNoFormat;
        // Worked out in 64 bits, since 65535 x 65535 pixels of 4 bytes come to about 17 GB.
        bytes = static_cast<u64>(bitsPerPixel) * width / 8 * height;
    }
    // Bytes in one row of pixels, for block formats too: DXT1 at width 8 gives 4.
    rowPitch = static_cast<u32>(static_cast<u64>(bitsPerPixel) * width / 8);
    if (!fits(size, kHeaderSize, bytes))
        return fail("pixel data runs past the end of the file");
    // A zero width or height ends here, before an allocation of no bytes.
    if (bytes == 0)
        return fail("empty image");
    *pixels = allocPixels(bytes);
    if (!*pixels)
        return fail("out of memory");
    // Only the first image is taken; data after it, such as smaller mip levels, is left behind.
    std::memcpy(*pixels, data + kHeaderSize, static_cast<size_t>(bytes));
    m_pixelBytes = static_cast<u32>(bytes);
    return true;
}
