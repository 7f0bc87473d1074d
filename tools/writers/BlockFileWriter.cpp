/*
 * Builds block files: content size, block size, one offset per block, then the blocks.
 * writeBlockFile cuts and encodes content and writeOneBlockFile wraps a ready block, both through
 * assembleBlockFile.
 */
#include "writers/BlockFileWriter.h"

#include <algorithm>

namespace tools {
namespace {

void put32(Bytes& out, u32 v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(u8(v >> (8 * i)));
}

} // namespace

Bytes assembleBlockFile(u32 contentSize, u32 blockSize, const std::vector<Bytes>& blocks)
{
    Bytes out;
    put32(out, contentSize);
    put32(out, blockSize);
    // Offsets count from the file's first byte: blocks of 10 and 6 bytes get 16 and 26.
    u32 offset = u32(8 + 4 * blocks.size());
    for (const Bytes& b : blocks) {
        put32(out, offset);
        offset += u32(b.size());
    }
    for (const Bytes& b : blocks)
        out.insert(out.end(), b.begin(), b.end());
    return out;
}

Bytes writeBlockFile(const Bytes& content, u32 blockSize, const std::function<Bytes(const Bytes& piece)>& encode)
{
    std::vector<Bytes> blocks;
    // The last piece may be shorter than blockSize; empty content gives no blocks and an 8-byte
    // file.
    for (size_t at = 0; at < content.size(); at += blockSize) {
        size_t n = std::min<size_t>(blockSize, content.size() - at);
        blocks.push_back(encode(Bytes(content.begin() + std::ptrdiff_t(at), content.begin() + std::ptrdiff_t(at + n))));
    }
    return assembleBlockFile(u32(content.size()), blockSize, blocks);
}

Bytes writeOneBlockFile(u32 contentSize, const Bytes& block)
{
    return assembleBlockFile(contentSize, 0xFFFFFFFFu, {block});
}

} // namespace tools
