// Type 1: run-length stream.
#include "Core/Decode/QzcmpBound.h"
#include "Core/Decode/QzcmpDecoders.h"
#include "Core/Decode/QzcmpOutput.h"

#include <cstring>

// Each control byte below 128 repeats the next byte that many times; from 128 up, c - 128 literal
// bytes follow. So 05 41 writes 0x41 five times, and 0x83 copies three bytes. The last parameter,
// the limit, is ignored.
QzcmpStatus qzcmpDecodeRle(const u8* block, u32 blockSize, u8** outData, u32* outSize, u32 capacity, u32)
{
    QzcmpHeader h;
    QzcmpStatus s = qzcmpBegin(block, blockSize, kQzcmpRle, true, h);
    if (s != QzcmpStatus::Ok)
        return qzcmpFailEarly(s, outData, outSize);
    if (!qzcmpStreamCanGive(kQzcmpRle, h.blockBytes - kQzcmpHeaderSize, h.unpackedSize))
        return qzcmpFailEarly(QzcmpStatus::Truncated, outData, outSize);
    QzcmpOutput out;
    s = out.open(outData, capacity, h.unpackedSize, 16);
    if (s != QzcmpStatus::Ok)
        return out.finish(s, 0, outData, outSize);

    const u8* in = block + kQzcmpHeaderSize;
    const u8* end = block + h.blockBytes;
    u8* dst = out.data();
    const u32 total = out.target();
    u32 pos = 0;
    while (pos < total) {
        // Two bytes are required up front, which covers the value byte read in the repeat branch.
        if (end - in < 2) {
            s = QzcmpStatus::Truncated;
            break;
        }
        u32 c = *in++;
        if (c < 128) {
            // Clipped to the room left; a count of 0 uses two bytes and writes nothing.
            u32 n = c < total - pos ? c : total - pos;
            std::memset(dst + pos, *in++, n);
            pos += n;
        } else {
            u32 n = c - 128;
            // Tested with the unclipped count, so a run must be complete in the input even if the
            // output needs only part of it.
            if (u32(end - in) < n) {
                s = QzcmpStatus::Truncated;
                break;
            }
            if (n > total - pos)
                n = total - pos;
            std::memcpy(dst + pos, in, n);
            in += c - 128;
            pos += n;
        }
    }
    return out.finish(s, pos, outData, outSize);
}
