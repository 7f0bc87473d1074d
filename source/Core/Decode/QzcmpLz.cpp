// Type 4: literal runs and back references into the output.
#include "Core/Decode/QzcmpBound.h"
#include "Core/Decode/QzcmpDecoders.h"
#include "Core/Decode/QzcmpLzStream.h"
#include "Core/Decode/QzcmpOutput.h"

#include <cstring>

// Each command byte picks a literal run or one of three match forms. Decoding stops as soon as
// total bytes are written, and any input left after that is ignored.
QzcmpStatus qzcmpLzStream(const u8* in, const u8* end, u8* dst, u32 total, u32* written)
{
    QzcmpStatus s = QzcmpStatus::Ok;
    u32 pos = 0;
    while (pos < total) {
        if (in >= end) {
            s = QzcmpStatus::Truncated;
            break;
        }
        u32 c = *in++;
        if (c < 128) {
            // The whole run must be present even when only part of it still fits the output. A run
            // of 0 just uses up its command byte.
            if (u32(end - in) < c) {
                s = QzcmpStatus::Truncated;
                break;
            }
            u32 n = c < total - pos ? c : total - pos;
            std::memcpy(dst + pos, in, n);
            in += c;
            pos += n;
            continue;
        }
        u32 distance, length;
        if (c < 192) {
            // One-byte match: 0x95 gives distance 6 and length 2.
            distance = (c & 15) + 1;
            length = ((c >> 4) & 3) + 1;
        } else if (c < 224) {
            if (in >= end) {
                s = QzcmpStatus::Truncated;
                break;
            }
            // Two-byte match: 0xC3 0x10 gives distance 17 and length 5.
            distance = u32(*in++) + 1;
            length = (c & 31) + 2;
        } else {
            if (end - in < 2) {
                s = QzcmpStatus::Truncated;
                break;
            }
            u32 b1 = in[0], b2 = in[1];
            in += 2;
            // Three-byte match, reaching back at most 4096 bytes for at most 514: 0xE1 0x23 0x04
            // gives distance 3 * 256 + 4 + 1 = 773 and length 16 + 2 + 3 = 21.
            distance = (b1 & 15) * 256 + b2 + 1;
            length = (c & 31) * 16 + (b1 >> 4) + 3;
        }
        // Checked before the copy, as the source would otherwise start ahead of dst.
        if (distance > pos) {
            s = QzcmpStatus::Corrupt;
            break;
        }
        if (length > total - pos)
            length = total - pos;
        // One block move, as the format defines it: a match longer than its
        // distance takes the not-yet-written bytes after the current position
        // as they stand, and those are zero (a cleared output).
        if (distance < length)
            std::memset(dst + pos, 0, length - distance);
        // The ranges may overlap, hence memmove. Distance 2 with length 5 yields the two earlier
        // bytes and then three zeros, not a repeating pair.
        std::memmove(dst + pos, dst + pos - distance, length);
        pos += length;
    }
    *written = pos;
    return s;
}

QzcmpStatus qzcmpDecodeLz(const u8* block, u32 blockSize, u8** outData, u32* outSize, u32 capacity, u32 limit)
{
    QzcmpHeader h;
    QzcmpStatus s = qzcmpBegin(block, blockSize, kQzcmpLz, true, h);
    if (s != QzcmpStatus::Ok)
        return qzcmpFailEarly(s, outData, outSize);
    // A limit below the unpacked size makes a short decode succeed, with *outSize equal to the
    // limit. The bound below is tested against this target, not the header's full claim.
    const u32 target = h.unpackedSize < limit ? h.unpackedSize : limit;
    if (!qzcmpStreamCanGive(kQzcmpLz, h.blockBytes - kQzcmpHeaderSize, target))
        return qzcmpFailEarly(QzcmpStatus::Truncated, outData, outSize);
    QzcmpOutput out;
    s = out.open(outData, capacity, target, 64);
    if (s != QzcmpStatus::Ok)
        return out.finish(s, 0, outData, outSize);
    u32 written = 0;
    // Input ends at the block's own extent, so bytes after it in a larger buffer are not read.
    s = qzcmpLzStream(block + kQzcmpHeaderSize, block + h.blockBytes, out.data(), out.target(), &written);
    return out.finish(s, written, outData, outSize);
}
