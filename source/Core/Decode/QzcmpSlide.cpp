// Type 2: LZ against a 4096-byte history window that starts out as each byte
// value 0-255 sixteen times. The window is a ring here: shifting it toward the
// front is moving its head, so a byte costs O(1) rather than a 4 KB move.
#include "Core/Decode/QzcmpBound.h"
#include "Core/Decode/QzcmpDecoders.h"
#include "Core/Decode/QzcmpOutput.h"

namespace {

constexpr u32 kWindow = 4096;
constexpr u32 kMask = kWindow - 1;

} // namespace

QzcmpStatus qzcmpDecodeSlide(const u8* block, u32 blockSize, u8** outData, u32* outSize, u32 capacity, u32)
{
    QzcmpHeader h;
    QzcmpStatus s = qzcmpBegin(block, blockSize, kQzcmpSlide, true, h);
    if (s != QzcmpStatus::Ok)
        return qzcmpFailEarly(s, outData, outSize);
    if (!qzcmpStreamCanGive(kQzcmpSlide, h.blockBytes - kQzcmpHeaderSize, h.unpackedSize))
        return qzcmpFailEarly(QzcmpStatus::Truncated, outData, outSize);
    QzcmpOutput out;
    s = out.open(outData, capacity, h.unpackedSize, 16);
    if (s != QzcmpStatus::Ok)
        return out.finish(s, 0, outData, outSize);

    u8 ring[kWindow];
    for (u32 i = 0; i < kWindow; ++i)
        ring[i] = u8(i / 16);
    u32 head = 0; // ring index of window[0]

    const u8* in = block + kQzcmpHeaderSize;
    const u8* end = block + h.blockBytes;
    u8* dst = out.data();
    const u32 total = out.target();
    u32 pos = 0;
    while (pos < total) {
        if (in >= end) {
            s = QzcmpStatus::Truncated;
            break;
        }
        u32 c = *in++;
        if (c < 128) {
            if (u32(end - in) < c) {
                s = QzcmpStatus::Truncated;
                break;
            }
            for (u32 i = 0; i < c && pos < total; ++i) {
                u8 b = in[i];
                ring[head] = b; // the dropped window[0] becomes the new window[4095]
                head = (head + 1) & kMask;
                dst[pos++] = b;
            }
            in += c;
            continue;
        }
        u32 p, n;
        if ((c & 0x40) == 0) {
            p = 4080 + (c & 15);
            n = ((c >> 4) & 3) + 1;
        } else if ((c & 0x20) == 0) {
            if (in >= end) {
                s = QzcmpStatus::Truncated;
                break;
            }
            p = 3840 + *in++;
            n = (c & 31) + 2;
        } else {
            if (end - in < 2) {
                s = QzcmpStatus::Truncated;
                break;
            }
            u32 b1 = in[0], b2 = in[1];
            in += 2;
            p = (b1 & 15) * 256 + b2;
            n = (c & 31) * 16 + (b1 >> 4) + 3;
        }
        if (p + n > kWindow) {
            s = QzcmpStatus::Corrupt;
            break;
        }
        if (n > total - pos)
            n = total - pos;
        // Every byte of the match is read from the window as it stood before
        // the match, then the written bytes enter the window in order.
        for (u32 i = 0; i < n; ++i)
            dst[pos + i] = ring[(head + p + i) & kMask];
        for (u32 i = 0; i < n; ++i) {
            ring[head] = dst[pos + i];
            head = (head + 1) & kMask;
        }
        pos += n;
    }
    return out.finish(s, pos, outData, outSize);
}
