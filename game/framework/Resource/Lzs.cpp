/*
 * Unpacks .lzs data into a newly allocated buffer. lzsDecodeFile reads the header, limits the
 * stream to the bytes present and rejects an unpacked size that stream could not produce, all
 * before it allocates. lzsDecode then checks each item against the stream and the output before
 * writing it.
 */
#include "framework/Resource/Lzs.h"

#include "Core/Memory/juniper/jnMemory.h"

#include <cstring>

namespace {

u32 readU32(const u8* p) { return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24; }

} // namespace

bool lzsReadHeader(const u8* file, u64 fileSize, LzsHeader& out)
{
    if (!file || fileSize < kLzsHeaderSize)
        return false;
    out.unpackedSize = readU32(file + 4);
    out.packedSize = readU32(file + 8);
    out.escape = readU32(file + 12);
    return true;
}

u32 lzsStreamLength(const LzsHeader& header, u64 fileSize)
{
    // These tests also keep both subtractions below from wrapping. With a packed size of 112 and a
    // file of 80 bytes, 100 bytes are promised, 64 are present, and the result is 64.
    if (header.packedSize <= 12 || fileSize <= kLzsHeaderSize)
        return 0;
    u64 promised = u64(header.packedSize) - 12;
    u64 present = fileSize - kLzsHeaderSize;
    return u32(promised < present ? promised : present);
}

// Seven stream bytes allow two copies and one literal: 2 * 255 + 1 = 511. The product is 64-bit
// because a long stream would overflow 32 bits.
u64 lzsMaxUnpacked(u32 streamLength) { return u64(streamLength / 3) * 255 + streamLength % 3; }

void lzsDecode(const u8* header, u32 unpackedSize, u8* dst, u32 packedSize, u32 escape, u32 streamAvailable)
{
    if (unpackedSize == 0)
        return;
    std::memset(dst, 0, unpackedSize);
    if (packedSize <= 12)
        return;
    // `header` is already 4 bytes into the file, so adding 12 reaches offset 16.
    const u8* stream = header + (kLzsHeaderSize - 4);
    const u64 length = u64(packedSize) - 12 < streamAvailable ? u64(packedSize) - 12 : streamAvailable;

    u64 in = 0;
    u64 out = 0;
    while (out < unpackedSize && in < length) {
        const u32 b = stream[in];
        if (b != escape) {
            dst[out++] = u8(b);
            in += 1;
            continue;
        }
        if (in + 1 >= length)
            return; // the escape is the last byte: a cut-off item
        const u32 d = stream[in + 1];
        if (d == escape) {
            dst[out++] = u8(escape);
            in += 2;
            continue;
        }
        if (in + 2 >= length)
            return;
        const u32 n = stream[in + 2];
        in += 3;
        if (n == 0)
            continue; // an empty copy writes nothing, so its distance cannot matter
        // With escape 10, d = 11 means distance 10 and d = 9 means 9.
        const u64 distance = d > escape ? d - 1 : d;
        if (out + n > unpackedSize || distance > out)
            return;
        // Byte by byte, so a copy longer than its distance repeats the run.
        u8* to = dst + out;
        const u8* from = to - distance;
        for (u32 i = 0; i < n; ++i)
            to[i] = from[i];
        out += n;
    }
}

u8* lzsDecodeFile(const u8* file, u64 fileSize, u32& unpackedSize)
{
    LzsHeader header;
    if (!lzsReadHeader(file, fileSize, header))
        return nullptr;
    const u32 length = lzsStreamLength(header, fileSize);
    if (header.unpackedSize > lzsMaxUnpacked(length))
        return nullptr;
    u8* out = static_cast<u8*>(jn::memory::alloc(header.unpackedSize, 16));
    if (!out)
        return nullptr;
    // Clamped before narrowing, since a plain cast would turn exactly 4 GiB into 0.
    const u64 available = fileSize - kLzsHeaderSize;
    lzsDecode(file + 4, header.unpackedSize, out, header.packedSize, header.escape,
        u32(available > 0xFFFFFFFFu ? 0xFFFFFFFFu : available));
    unpackedSize = header.unpackedSize;
    return out;
}
