/*
 * Maps an encode type to its decoder: qzcmpDecoderFor hands back a pointer for any of the six
 * types, while qzcmpDecode runs the decoder itself for four of them and peels one level only.
 */
#include "Core/Decode/QzcmpDecoders.h"

QzcmpDecoder qzcmpDecoderFor(u32 encodeType)
{
    switch (encodeType) {
    case kQzcmpRle: return qzcmpDecodeRle;
    case kQzcmpSlide: return qzcmpDecodeSlide;
    case kQzcmpHuffman: return qzcmpDecodeHuffman;
    case kQzcmpLz: return qzcmpDecodeLz;
    case kQzcmpZlib: return qzcmpDecodeZlib;
    case kQzcmpLzZlib: return qzcmpDecodeLzZlib;
    }
    return nullptr;
}

QzcmpStatus qzcmpDecode(const u8* block, u32 blockSize, u8** outData, u32* outSize, u32 capacity, u32 limit)
{
    // Cleared first, so the returns below that reach no decoder also report zero bytes.
    if (outSize)
        *outSize = 0;
    // The size check must come before the type is loaded from offset 8.
    if (!block || blockSize < kQzcmpHeaderSize || !qzcmpHasMagic(block, blockSize))
        return QzcmpStatus::BadHeader;
    switch (readLe32(block + 8)) {
    case kQzcmpZlib: return qzcmpDecodeZlib(block, blockSize, outData, outSize, capacity, limit);
    case kQzcmpLz: return qzcmpDecodeLz(block, blockSize, outData, outSize, capacity, limit);
    case kQzcmpSlide: return qzcmpDecodeSlide(block, blockSize, outData, outSize, capacity, limit);
    case kQzcmpLzZlib: return qzcmpDecodeLzZlib(block, blockSize, outData, outSize, capacity, limit);
    }
    return QzcmpStatus::Unsupported;
}
