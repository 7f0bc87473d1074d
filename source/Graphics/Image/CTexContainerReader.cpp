/*
 * Unpacks a PLUMTEX1 container into palette and pixel buffers. decode() reads the header fields at
 * fixed offsets and refuses a pixel size below what pixelBytesNeeded() asks for before it touches
 * the payload. The payload is then used in place or expanded into a temporary buffer; the palette
 * is copied from its start and the pixels from right behind it. pixelBytesNeeded() works from the
 * fields decode() has just set, so they must be filled in first.
 */
#include "Graphics/Image/CTexContainerReader.h"

#include "Core/Decode/QzcmpDecoders.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/Image/ImageBytes.h"
#include "Graphics/Texture/TextureFormats.h"
#include "Host/host/BcDecode.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace image_bytes;

// Takes the largest of up to three demands: the packed bits, whole compressed blocks and a palette
// copy's reads. A 5x3 image at 4 bits has 15 texels, so its 60 bits round up to 8 bytes, and a
// palette copy's nibbles also come to 8.
u64 CTexContainerReader::pixelBytesNeeded() const
{
    const u64 texels = static_cast<u64>(width) * height;
    u64 need = (texels * bitsPerPixel + 7) / 8;
    if (const u32 block = texture_format::blockBytes(texture_format::deviceFormat(formatCode)))
        need = std::max(need, bcDataSize(width, height, block));
    // A palette copy reads a byte per pixel at 8 bits, else a nibble.
    if (paletteCount)
        need = std::max(need, bitsPerPixel == 8 ? texels : (texels + 1) / 2);
    return need;
}

bool CTexContainerReader::decode(void** pixels, void** palette)
{
    *pixels = nullptr;
    *palette = nullptr;
    u8* decoded = nullptr;
    auto fail = [&](const std::string& why) {
        jn::base::print(2, __FILE__, __LINE__, "CTexContainerReader::decode",
            std::string(name ? name : "(pmtx)") + ": " + why, true);
        jn::memory::free(decoded);
        jn::memory::free(*pixels);
        jn::memory::free(*palette);
        *pixels = nullptr;
        *palette = nullptr;
        return false;
    };
    if (size < kHeaderSize)
        return fail("header cut short");
    std::memcpy(header, data, kHeaderSize);
    formatCode = u32At(data, 20);
    // The depth sits in the bits from 20 up: 0x800001 gives 8 and 0x2000001 gives 32.
    bitsPerPixel = static_cast<u8>(formatCode >> 20);
    width = u16At(data, 24);
    height = u16At(data, 28);
    // A stored count of 255 stands for 256 entries, which a byte cannot hold.
    paletteCount = data[33] == 0xFF ? 256 : data[33];
    kind = data[35];
    const u8 compression = data[37];
    rowPitch = u16At(data, 40);
    const u64 stated = u32At(data, 44);
    // Rounds up to a multiple of 128: 130 becomes 256, and 0 stays 0. A stated size from
    // 0xFFFFFF81 up rounds to 2^32, which no longer fits dataSize.
    const u64 padded = (stated + 127) / 128 * 128;
    if (padded > 0xFFFFFFFFull)
        return fail("pixel data size out of range");
    dataSize = static_cast<u32>(padded);
    // 0 plain, 1 as the image files mark it, 2 block-compressed: any other
    // value has no meaning for a texture.
    if (kind > 2)
        return fail("unknown kind " + std::to_string(kind));
    // Like every other image, one whose pixel data is shorter than its size
    // and bits need is refused: the texture and its palette copies read all
    // of them.
    if (padded < pixelBytesNeeded())
        return fail("pixel data of " + std::to_string(stated) + " bytes is short of a " + std::to_string(width) + "x"
            + std::to_string(height) + " image of code " + std::to_string(formatCode));

    const u8* payload = data + kHeaderSize;
    u64 payloadSize = size - kHeaderSize;
    if (compression == 1 || compression == 2) {
        u32 outSize = 0;
        QzcmpStatus st = compression == 1
            ? qzcmpDecodeLz(payload, static_cast<u32>(payloadSize > 0xFFFFFFFFull ? 0xFFFFFFFFull : payloadSize),
                  &decoded, &outSize, 0, kQzcmpNoLimit)
            : qzcmpDecodeZlib(payload, static_cast<u32>(payloadSize > 0xFFFFFFFFull ? 0xFFFFFFFFull : payloadSize),
                  &decoded, &outSize, 0, kQzcmpNoLimit);
        if (st != QzcmpStatus::Ok)
            return fail(std::string("payload does not decode: ") + qzcmpStatusName(st));
        // payload now points into decoded, so decoded has to live until both copies below are
        // done.
        payload = decoded;
        payloadSize = outSize;
    } else if (compression != 0) {
        return fail("unknown compression " + std::to_string(compression));
    }

    const u64 paletteBytes = static_cast<u64>(paletteCount) * 4;
    if (!fits(payloadSize, 0, paletteBytes) || !fits(payloadSize, paletteBytes, padded))
        return fail("payload smaller than its palette and pixel data");
    if (paletteCount) {
        *palette = allocPixels(paletteBytes);
        if (!*palette)
            return fail("out of memory");
        std::memcpy(*palette, payload, static_cast<size_t>(paletteBytes));
    }
    // With a stated size of 0 decode() succeeds and leaves *pixels null; the size check above lets
    // that through only when the image needs no bytes.
    if (padded) {
        *pixels = allocPixels(padded);
        if (!*pixels)
            return fail("out of memory");
        std::memcpy(*pixels, payload + paletteBytes, static_cast<size_t>(padded));
    }
    m_pixelBytes = static_cast<u32>(padded);
    jn::memory::free(decoded);
    return true;
}
