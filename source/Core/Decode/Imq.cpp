/*
 * Reads IMQ images: the header, the arithmetic between strides and widths, and the pixels.
 * imqDecode checks the header against the caller's limits, then copies stored rows as they are or
 * has imqDecodeUnits rebuild them from units of 2 or 4 bytes. A packed stream holds its commands
 * first and a pool of literals behind them, each with its own read position, and output already
 * written serves as the source for copies.
 */
#include "Core/Decode/Imq.h"

#include "Core/Decode/QzcmpHeader.h"

#include <cstring>

bool imqIsImage(const u8* block, size_t size)
{
    // Four bytes are compared, so the zero that ends the literal is part of the magic.
    return block && size >= 4 && std::memcmp(block, "IMQ", 4) == 0;
}

bool imqReadHeader(const u8* data, size_t size, ImqHeader& out)
{
    out = ImqHeader{};
    if (!imqIsImage(data, size) || size < kImqHeaderSize)
        return false;
    out.stride = readLe16(data + 8);
    out.flags = data[10];
    out.bpp = data[11];
    out.rows = readLe16(data + 12);
    out.paletteCount = readLe16(data + 14);
    out.pixelOffset = kImqHeaderSize + 4 * u64(out.paletteCount);
    return out.pixelOffset <= size;
}

// Rounds a depth up to the size it is stored in: 3 bits take 4, 15 take 16, and 0 counts as 1.
u32 imqStorageBits(u32 bpp)
{
    if (bpp <= 2)
        return bpp == 0 ? 1 : bpp;
    if (bpp <= 4)
        return 4;
    if (bpp <= 8)
        return 8;
    if (bpp <= 16)
        return 16;
    if (bpp <= 24)
        return 24;
    return 32;
}

u32 imqRowBytes(u32 bpp, u32 width) { return u32((u64(imqStorageBits(bpp)) * width + 7) / 8); }

// Gives the widest row that fits the stride, so padding counts as pixels: a 1-bit image 10 wide
// has 2-byte rows and reports 16.
u32 imqBlockWidth(u32 bpp, u32 stride)
{
    if (bpp >= 25)
        return stride / 4;
    if (bpp >= 17)
        return stride / 3;
    if (bpp >= 9)
        return stride / 2;
    if (bpp >= 5)
        return stride;
    if (bpp >= 3)
        return stride * 2;
    if (bpp == 2)
        return stride * 4;
    return stride * 8;
}

// Coarser than imqBlockWidth: depths up to 4 count as two pixels per byte and those above 16 as
// four bytes per pixel. A 24-bit stride of 12 gives 3 here and 4 there.
u32 imqImageWidth(u32 bpp, u32 stride)
{
    if (bpp <= 4)
        return stride * 2;
    if (bpp <= 8)
        return stride;
    if (bpp <= 16)
        return stride / 2;
    return stride / 4;
}

bool imqGetInfo(const u8* block, size_t size, u32* width, u32* height, u32* bpp, u32* paletteCount)
{
    ImqHeader h;
    if (!imqReadHeader(block, size, h))
        return false;
    if (width)
        *width = imqBlockWidth(h.bpp, h.stride);
    if (height)
        *height = h.rows;
    if (bpp)
        *bpp = h.bpp;
    if (paletteCount)
        *paletteCount = h.paletteCount;
    return true;
}

ImqStreamStatus imqDecodeUnits(const u8* stream, size_t streamSize, u32 unitBytes, u32 stride, u8* out,
    size_t outSize)
{
    const u64 u = unitBytes;
    if (streamSize < 2)
        return outSize == 0 ? ImqStreamStatus::Ok : ImqStreamStatus::Truncated;
    u64 literalBytes = readLe16(stream);
    u64 cmd = 2;
    // Zero is an escape: the real count follows as 32 bits, low half first, and the commands begin
    // at byte 6 instead of 2.
    if (literalBytes == 0) {
        if (streamSize < 6)
            return ImqStreamStatus::Truncated;
        literalBytes = readLe16(stream + 2) | u64(readLe16(stream + 4)) << 16;
        cmd = 6;
    }
    // The commands fill the L bytes before the literal pool.
    const u64 literalStart = cmd + literalBytes;
    const u64 commandEnd = literalStart < streamSize ? literalStart : streamSize;
    u64 lit = literalStart;
    bool outside = false;
    // Back distances of the four copy kinds: left, above, above-left, above-right.
    const i64 distances[4] = {i64(u), i64(stride), i64(stride) + i64(u), i64(stride) - i64(u)};

    u64 pos = 0;
    while (pos < outSize) {
        if (cmd >= commandEnd)
            return ImqStreamStatus::Truncated;
        u32 c = stream[cmd++];
        // Codes 0 to 15 take c + 1 fresh units from the pool, so code 3 with 2-byte units copies 8
        // bytes. The last unit is cut short where the output ends.
        if (c < 16) {
            for (u32 i = 0; i <= c && pos < outSize; ++i) {
                u64 n = outSize - pos < u ? outSize - pos : u;
                if (lit + n > streamSize)
                    return ImqStreamStatus::Truncated;
                std::memcpy(out + pos, stream + lit, size_t(n));
                lit += u;
                pos += n;
            }
        } else if (c < 192) {
            // Codes 16 to 191 repeat one literal unit from 1 to 176 units back and leave the pool
            // position alone. A reference to before the pool yields zeros and is remembered in the
            // result.
            u64 back = u64(c - 15) * u;
            u64 n = outSize - pos < u ? outSize - pos : u;
            if (back > lit || lit - back < literalStart) {
                std::memset(out + pos, 0, size_t(n));
                outside = true;
            } else {
                u64 src = lit - back;
                if (src + n > streamSize)
                    return ImqStreamStatus::Truncated;
                std::memcpy(out + pos, stream + src, size_t(n));
            }
            pos += n;
        } else {
            // The upper bits pick the direction and the low four the count less one: 0xD2 is 18
            // above 192, so kind 1, above, for 3 units.
            const i64 d = distances[(c - 192) >> 4];
            for (u32 k = 0; k <= (c & 15) && pos < outSize; ++k) {
                u64 n = outSize - pos < u ? outSize - pos : u;
                // At least a unit back and inside the output, so source and target cannot overlap
                // and memcpy is allowed.
                if (d >= i64(u) && u64(d) <= pos) {
                    std::memcpy(out + pos, out + pos - d, size_t(n));
                } else {
                    // Overlapping or outside: byte by byte in increasing order,
                    // so a unit may read bytes it has just written.
                    for (u64 i = 0; i < n; ++i) {
                        i64 src = i64(pos + i) - d;
                        // The above-right distance is 0 when the stride equals one unit, and there
                        // is then no earlier byte to copy.
                        if (d <= 0 || src < 0) {
                            out[pos + i] = 0;
                            outside = true;
                        } else {
                            out[pos + i] = out[src];
                        }
                    }
                }
                pos += n;
            }
        }
    }
    return outside ? ImqStreamStatus::OutsideReferences : ImqStreamStatus::Ok;
}

u32 imqDecode(u8* destination, size_t destinationCapacity, const u8* block, size_t blockSize, u32 expectedStride,
    u32 maxRows)
{
    ImqHeader h;
    if (!destination || !imqReadHeader(block, blockSize, h) || h.stride != expectedStride || h.rows > maxRows)
        return 0;
    const u64 bytes = u64(h.stride) * maxRows;
    if (bytes > destinationCapacity)
        return 0;
    // imqReadHeader has checked that the pixel offset is within the block, so the subtraction
    // below cannot wrap.
    const u8* pixels = block + h.pixelOffset;
    const u64 available = blockSize - h.pixelOffset;
    if (h.flags & kImqStored) {
        if (bytes > available)
            return 0;
        std::memcpy(destination, pixels, size_t(bytes));
        return maxRows;
    }
    u32 unit = (h.flags & kImqWideUnits) ? 4 : 2;
    // References outside the data fail the image too, although the output was filled to its end.
    if (imqDecodeUnits(pixels, size_t(available), unit, h.stride, destination, size_t(bytes)) != ImqStreamStatus::Ok) {
        std::memset(destination, 0, size_t(bytes));
        return 0;
    }
    return maxRows;
}
