/*
 * Turns an IMQ file image into a pixel buffer and an optional palette. decode() parses the header
 * into a local ImqHeader, checks the size, fills the base class's public fields, then copies the
 * palette and finally the rows, stored or unpacked. Each failure leaves through one lambda that
 * logs the reason, then frees and nulls both buffers.
 */
#include "Graphics/Image/CImqReader.h"

#include "Core/Decode/Imq.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/Image/ImageBytes.h"

#include <cstring>
#include <string>

using namespace image_bytes;

bool CImqReader::decode(void** pixels, void** palette)
{
    *pixels = nullptr;
    *palette = nullptr;
    auto fail = [&](const std::string& why) {
        jn::base::print(2, __FILE__, __LINE__, "CImqReader::decode", std::string(name ? name : "(imq)") + ": " + why, true);
        jn::memory::free(*pixels);
        jn::memory::free(*palette);
        *pixels = nullptr;
        *palette = nullptr;
        return false;
    };
    ImqHeader h;
    if (!imqReadHeader(data, static_cast<size_t>(size), h))
        return fail("header or palette runs past the end of the file");
    const u32 bits = h.bpp;
    // The width is worked out from the bit depth and the row stride rather than read from a field.
    const u32 w = imqImageWidth(bits, h.stride);
    // The 4096 limit also keeps the width within the u16 it is narrowed to below.
    if (w < 1 || w > 4096 || h.rows < 1 || h.rows > 4096 || bits < 1 || bits > 32)
        return fail("size " + std::to_string(w) + "x" + std::to_string(h.rows) + " at " + std::to_string(bits)
            + " bits is not an image this engine takes");
    width = static_cast<u16>(w);
    height = h.rows;
    bitsPerPixel = static_cast<u8>(bits);
    rowPitch = h.stride;
    kind = (h.flags & kImqKind) ? 1 : 0;
    paletteCount = h.paletteCount;
    // The ranges are tested from the top down, so each branch relies on the ones above it: 12 bits
    // fails the first three tests and gets 0x1000003. At 8 bits or fewer, an image without a
    // palette has no format code.
    if (bits > 16)
        formatCode = 0x2000001;
    else if (bits == 16)
        formatCode = 0x1000001;
    else if (bits == 15)
        formatCode = 0x1000002;
    else if (bits >= 9)
        formatCode = 0x1000003;
    else if (paletteCount)
        // Indexed images expand through their palette: nibbles up to 4 bits, bytes above.
        formatCode = bits <= 4 ? 0x400001 : 0x800001;
    else
        formatCode = kNoFormat;

    if (paletteCount) {
        *palette = allocPixels(static_cast<u64>(paletteCount) * 4);
        if (!*palette)
            return fail("out of memory");
        std::memcpy(*palette, data + h.paletteOffset, static_cast<size_t>(paletteCount) * 4);
    }
    const u64 bytes = static_cast<u64>(h.rows) * h.stride;
    *pixels = allocPixels(bytes);
    if (!*pixels)
        return fail("out of memory");
    const u8* src = data + h.pixelOffset;
    const u64 available = size - h.pixelOffset;
    if (h.flags & kImqStored) {
        if (available < bytes)
            return fail("stored rows run past the end of the file");
        std::memcpy(*pixels, src, static_cast<size_t>(bytes));
    } else if (bits == 24) {
        // Only the compressed form is refused; a 24-bit image with stored rows takes the branch
        // above.
        return fail("compressed 24-bit images are not decoded");
    } else {
        u32 unit = (h.flags & kImqWideUnits) ? 4 : 2;
        ImqStreamStatus st = imqDecodeUnits(src, static_cast<size_t>(available), unit, h.stride,
            static_cast<u8*>(*pixels), static_cast<size_t>(bytes));
        if (st == ImqStreamStatus::Truncated)
            return fail("pixel stream ends before the image is complete");
        // References outside the output or the literals read as zero; the rest of the image stands.
    }
    // Set only on success, so a failed first decode leaves pixelBytes() at 0.
    m_pixelBytes = static_cast<u32>(bytes);
    return true;
}
