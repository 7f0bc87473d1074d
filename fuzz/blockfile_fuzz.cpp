// Range decodes of stored block files on arbitrary bytes. The first eight
// bytes choose the range; the rest is the stored file.
#include "Core/Decode/BlockFile.h"
#include "FuzzSeed.h"
#include "writers/BlockFileWriter.h"
#include "writers/ImqWriter.h"
#include "writers/QzcmpWriter.h"

#include <vector>

namespace {

// Writes offset and size as four bytes each, lowest first, in the order the target reads them:
// 1500 becomes DC 05 00 00.
std::vector<u8> withRange(u32 offset, u32 size, const std::vector<u8>& stored)
{
    std::vector<u8> out;
    for (u32 v : {offset, size})
        for (int i = 0; i < 4; ++i)
            out.push_back(u8(v >> (8 * i)));
    out.insert(out.end(), stored.begin(), stored.end());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!vwfuzz::seeding())
        return 0;
    std::vector<u8> content(5000);
    // Alternates 100 equal bytes with 100 changing ones, so the encoders meet both long runs and
    // varied data.
    for (size_t i = 0; i < content.size(); ++i)
        content[i] = u8((i / 100) % 2 ? i * 13 : 'k');
    u32 index = 0;
    auto file = tools::writeBlockFile(content, 1024, [&](const std::vector<u8>& piece) {
        // The pieces take turns between the three encodings. Cut at 1024 bytes, the third piece
        // becomes the image: 32 rows of 32 bytes, with nothing left over.
        switch (index++ % 3) {
        case 0: return tools::encodeQzcmpLz(piece);
        case 1: return tools::encodeQzcmpZlib(piece);
        default: {
            tools::ImqImage img;
            img.bpp = 8;
            img.stride = 32;
            img.rows = u16(piece.size() / 32);
            img.pixels = std::vector<u8>(piece.begin(), piece.begin() + img.rows * 32);
            return tools::writeImq(img);
        }
        }
    });
    // Bytes 1500 to 3499 touch the second, third and fourth pieces, so one decode starts and ends
    // inside a block and meets each encoding.
    vwfuzz::writeSeed("mixed", withRange(1500, 2000, file));
    vwfuzz::writeSeed("one-block", withRange(0, 5000, tools::writeOneBlockFile(5000, tools::encodeQzcmpLz(content))));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 8)
        return 0;
    // The top byte is widened before its shift, which would otherwise reach the sign bit of an
    // int. The offset has no limit and may lie far past the content.
    const u32 offset = u32(data[0] | data[1] << 8 | data[2] << 16) | u32(data[3]) << 24;
    // The remainder keeps the output below 1 MiB: 0x00100005 becomes 5.
    const u32 length = (u32(data[4] | data[5] << 8 | data[6] << 16) | u32(data[7]) << 24) % (1u << 20);
    static std::vector<u8> scratch(kBlockScratchSize);
    std::vector<u8> out(length);
    decompressBlocks(data + 8, size - 8, out.data(), offset, length, scratch.data());
    return 0;
}
