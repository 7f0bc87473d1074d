// Type 7 (one zlib stream) and type 8 (an LZ stream whose output is an inner
// type-8 block holding one zlib stream).
#include "Core/Decode/QzcmpBound.h"
#include "Core/Decode/QzcmpDecoders.h"
#include "Core/Decode/QzcmpInflate.h"
#include "Core/Decode/QzcmpLzStream.h"
#include "Core/Decode/QzcmpOutput.h"
#include "Core/Memory/juniper/jnMemory.h"

#include <zlib.h>

namespace {

// Inflates into the opened output, which must come out exactly full: a stream
// that ends early, runs on or is damaged is a failure, never a short success.
QzcmpStatus inflateExactly(QzcmpOutput& out, const u8* source, u32 sourceLength)
{
    u32 length = out.target();
    int z = qzcmpInflate(out.data(), &length, source, sourceLength);
    if (z != Z_OK)
        return QzcmpStatus::ZlibError;
    return length == out.target() ? QzcmpStatus::Ok : QzcmpStatus::Truncated;
}

} // namespace

QzcmpStatus qzcmpDecodeZlib(const u8* block, u32 blockSize, u8** outData, u32* outSize, u32 capacity, u32)
{
    QzcmpHeader h;
    QzcmpStatus s = qzcmpBegin(block, blockSize, kQzcmpZlib, false, h);
    if (s != QzcmpStatus::Ok)
        return qzcmpFailEarly(s, outData, outSize);
    if (!qzcmpStreamCanGive(kQzcmpZlib, h.packedSize - kQzcmpHeaderSize, h.unpackedSize))
        return qzcmpFailEarly(QzcmpStatus::Truncated, outData, outSize);
    QzcmpOutput out;
    s = out.open(outData, capacity, h.unpackedSize, 64);
    if (s == QzcmpStatus::Ok)
        s = inflateExactly(out, block + kQzcmpHeaderSize, h.packedSize - kQzcmpHeaderSize);
    return out.finish(s, out.target(), outData, outSize);
}

QzcmpStatus qzcmpDecodeLzZlib(const u8* block, u32 blockSize, u8** outData, u32* outSize, u32 capacity, u32)
{
    QzcmpHeader h;
    QzcmpStatus s = qzcmpBegin(block, blockSize, kQzcmpLzZlib, true, h);
    if (s != QzcmpStatus::Ok)
        return qzcmpFailEarly(s, outData, outSize);

    // Stage 1: the LZ stream gives the inner block.
    if (!qzcmpStreamCanGive(kQzcmpLzZlib, h.blockBytes - kQzcmpHeaderSize, h.unpackedSize))
        return qzcmpFailEarly(QzcmpStatus::Truncated, outData, outSize);
    QzcmpOutput stage;
    s = stage.open(nullptr, 0, h.unpackedSize, 64);
    u32 innerSize = 0;
    if (s == QzcmpStatus::Ok)
        s = qzcmpLzStream(block + kQzcmpHeaderSize, block + h.blockBytes, stage.data(), stage.target(), &innerSize);
    u8* inner = nullptr;
    u32 innerLength = 0;
    s = stage.finish(s, innerSize, &inner, &innerLength);
    if (s != QzcmpStatus::Ok)
        return qzcmpFailEarly(s, outData, outSize);

    // Stage 2: the inner block must be a sound type-8 header over one zlib stream.
    QzcmpHeader ih;
    s = qzcmpReadHeader(inner, innerLength, ih);
    if (s == QzcmpStatus::Ok && ih.encodeType != kQzcmpLzZlib)
        s = QzcmpStatus::Corrupt;
    if (s == QzcmpStatus::Ok && !qzcmpStreamCanGive(kQzcmpZlib, ih.packedSize - kQzcmpHeaderSize, ih.unpackedSize))
        s = QzcmpStatus::Truncated;
    if (s != QzcmpStatus::Ok) {
        jn::memory::free(inner);
        return qzcmpFailEarly(s == QzcmpStatus::BadHeader ? QzcmpStatus::Corrupt : s, outData, outSize);
    }
    QzcmpOutput out;
    s = out.open(outData, capacity, ih.unpackedSize, 64);
    if (s == QzcmpStatus::Ok)
        s = inflateExactly(out, inner + kQzcmpHeaderSize, ih.packedSize - kQzcmpHeaderSize);
    jn::memory::free(inner);
    return out.finish(s, out.target(), outData, outSize);
}
