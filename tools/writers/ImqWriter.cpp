/*
 * Encodes pixels into IMQ's unit-command stream and wraps stream or raw rows in a header with
 * palette. The encoder walks the pixels one unit at a time and fills two buffers, command bytes
 * and a pool of literal units, which are joined behind a length prefix. A copy from nearby pixels
 * is tried first, then a repeat from the pool, then a new literal.
 */
#include "writers/ImqWriter.h"

#include <algorithm>
#include <cstring>

namespace tools {

// The prefix counts command bytes, not literals. A 16-bit zero announces the 4-byte length, so an
// empty command list must take the long form too. 300 commands give 2C 01; 70000 give 00 00 70 11
// 01 00.
Bytes imqRawStream(const Bytes& commands, const Bytes& literals, bool longLength)
{
    Bytes out;
    const u32 length = u32(commands.size());
    if (longLength || length == 0 || length > 0xFFFF) {
        out = {0, 0, u8(length), u8(length >> 8), u8(length >> 16), u8(length >> 24)};
    } else {
        out = {u8(length), u8(length >> 8)};
    }
    out.insert(out.end(), commands.begin(), commands.end());
    out.insert(out.end(), literals.begin(), literals.end());
    return out;
}

// unitBytes must not be zero, as the walk steps and divides by it. Example with 2-byte units and
// stride 6: pixels 1 2 1 2 1 2 become literal command 0 and copy command 193 (left, two units), so
// the stream is 02 00 00 C1 01 02.
Bytes imqEncodeStream(const Bytes& pixels, u32 stride, u32 unitBytes, bool forceLongLength)
{
    const u64 u = unitBytes;
    const u64 size = pixels.size();
    const i64 distances[4] = {i64(u), i64(stride), i64(stride) + i64(u), i64(stride) - i64(u)};
    Bytes commands, literals;
    bool lastWasLiteral = false;

    // Bytes [pos, pos + n) equal the bytes d back (as the decoder copies them,
    // so overlap with the unit itself is fine).
    auto unitMatches = [&](u64 pos, u64 n, i64 d) {
        // Rejects sources before the first pixel, and the above-right distance when it is zero
        // because a row is one unit wide.
        if (d <= 0 || i64(pos) < d)
            return false;
        for (u64 i = 0; i < n; ++i)
            if (pixels[pos + i] != pixels[pos + i - u64(d)])
                return false;
        return true;
    };

    for (u64 pos = 0; pos < size;) {
        const u64 n = std::min(u, size - pos);
        // The longest copy run of up to 16 units.
        u32 bestRun = 0, bestKind = 0;
        for (u32 k = 0; k < 4; ++k) {
            u32 run = 0;
            for (u64 at = pos; run < 16 && at < size; at += u, ++run)
                if (!unitMatches(at, std::min(u, size - at), distances[k]))
                    break;
            // On a tie the earlier kind stays.
            if (run > bestRun) {
                bestRun = run;
                bestKind = k;
            }
        }
        if (bestRun > 0) {
            // Copies use 192 to 255: kind 1 with a run of 5 gives 192 + 16 + 4 = 212.
            commands.push_back(u8(192 + 16 * bestKind + (bestRun - 1)));
            lastWasLiteral = false;
            // The last unit of a run may be cut short by the end of the pixels.
            pos = std::min(size, pos + u64(bestRun) * u);
            continue;
        }
        // A literal unit already in the pool, up to 176 units back.
        const u64 poolUnits = literals.size() / u;
        u32 back = 0;
        for (u32 j = 1; j <= 176 && j <= poolUnits; ++j) {
            if (std::memcmp(&literals[(poolUnits - j) * u], &pixels[pos], size_t(n)) == 0) {
                back = j;
                break;
            }
        }
        if (back > 0) {
            // Pool repeats use 16 to 191, for 1 to 176 units back from the pool's current end.
            commands.push_back(u8(15 + back));
            lastWasLiteral = false;
            pos += n;
            continue;
        }
        // A new literal unit, joined to the literal run just before when it has room.
        for (u64 i = 0; i < u; ++i)
            literals.push_back(i < n ? pixels[pos + i] : 0);
        // Values 0 to 15 mean 1 to 16 new literals. The flag is tested first, so back() is not
        // called while commands is still empty.
        if (lastWasLiteral && commands.back() < 15) {
            ++commands.back();
        } else {
            commands.push_back(0);
            lastWasLiteral = true;
        }
        pos += n;
    }
    return imqRawStream(commands, literals, forceLongLength);
}

Bytes writeImqWithData(u8 bpp, u16 stride, u16 rows, u8 flags, const std::vector<u32>& palette, const Bytes& data)
{
    Bytes out(32, 0);
    std::memcpy(out.data(), "IMQ", 4);
    out[8] = u8(stride);
    out[9] = u8(stride >> 8);
    out[10] = flags;
    out[11] = bpp;
    out[12] = u8(rows);
    out[13] = u8(rows >> 8);
    out[14] = u8(palette.size());
    out[15] = u8(palette.size() >> 8);
    for (u32 c : palette)
        for (int i = 0; i < 4; ++i)
            out.push_back(u8(c >> (8 * i)));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

Bytes writeImq(const ImqImage& image)
{
    // The two low bits are decided here, whatever extraFlags holds: 0x01 for raw rows, 0x02 for
    // 4-byte units, neither for 2-byte units.
    u8 flags = image.extraFlags & ~u8(0x03);
    if (image.stored)
        flags |= 0x01;
    else if (image.unitBytes == 4)
        flags |= 0x02;
    Bytes data = image.stored ? image.pixels : imqEncodeStream(image.pixels, image.stride, image.unitBytes);
    return writeImqWithData(image.bpp, image.stride, image.rows, flags, image.palette, data);
}

} // namespace tools
