// Type 3: 256 symbol frequencies, then a bit stream read from each byte's most
// significant bit down.
#include "Core/Decode/QzcmpBound.h"
#include "Core/Decode/QzcmpDecoders.h"
#include "Core/Decode/QzcmpHuffmanTree.h"
#include "Core/Decode/QzcmpOutput.h"

QzcmpStatus qzcmpDecodeHuffman(const u8* block, u32 blockSize, u8** outData, u32* outSize, u32 capacity, u32)
{
    QzcmpHeader h;
    QzcmpStatus s = qzcmpBegin(block, blockSize, kQzcmpHuffman, true, h);
    if (s != QzcmpStatus::Ok)
        return qzcmpFailEarly(s, outData, outSize);
    u32 freq[256];
    for (u32 i = 0; i < 256; ++i)
        freq[i] = readLe32(block + kQzcmpHeaderSize + 4 * i);
    QzcmpHuffmanNode* root = qzcmpBuildHuffmanTree(freq);
    const bool hasCodes = root && root->zero && root->one;

    const u8* bits = block + kQzcmpHuffmanPayload;
    const u64 bitCount = u64(h.packedSize) - kQzcmpHuffmanMinBits;
    // Only a tree with codes consumes bits; one without leaves the output zero
    // whatever its size.
    if (hasCodes && !qzcmpStreamCanGive(kQzcmpHuffman, bitCount, h.unpackedSize)) {
        qzcmpFreeTree(root);
        return qzcmpFailEarly(QzcmpStatus::Truncated, outData, outSize);
    }
    QzcmpOutput out;
    s = out.open(outData, capacity, h.unpackedSize, 16);
    if (s != QzcmpStatus::Ok) {
        qzcmpFreeTree(root);
        return out.finish(s, 0, outData, outSize);
    }
    u8* dst = out.data();
    const u32 total = out.target();
    u32 pos = 0;
    // A tree of one leaf (or none) has no codes: the output stays zero.
    if (hasCodes) {
        const QzcmpHuffmanNode* node = root;
        u64 bit = 0;
        while (pos < total) {
            if (bit >= bitCount) {
                s = QzcmpStatus::Truncated;
                break;
            }
            bool one = (bits[bit >> 3] >> (7 - (bit & 7))) & 1;
            ++bit;
            node = one ? node->one : node->zero;
            if (!node) {
                s = QzcmpStatus::Corrupt;
                break;
            }
            if (!node->zero && !node->one) {
                dst[pos++] = u8(node->symbol);
                node = root;
            }
        }
    }
    qzcmpFreeTree(root);
    return out.finish(s, pos, outData, outSize);
}
