#include "Graphics/Image/CTexContainerReader.h"

#include "Core/Decode/QzcmpDecoders.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/Image/ImageBytes.h"

#include <cstring>
#include <string>

using namespace image_bytes;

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
    bitsPerPixel = static_cast<u8>(formatCode >> 20);
    width = u16At(data, 24);
    height = u16At(data, 28);
    paletteCount = data[33] == 0xFF ? 256 : data[33];
    kind = data[35];
    const u8 compression = data[37];
    rowPitch = u16At(data, 40);
    const u64 stated = u32At(data, 44);
    const u64 padded = (stated + 127) / 128 * 128;
    if (padded > 0xFFFFFFFFull)
        return fail("pixel data size out of range");
    dataSize = static_cast<u32>(padded);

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
