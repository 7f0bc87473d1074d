// Range decodes of stored block files, and their refusals: a bad file clears
// the range and says why.
#include "BlockFileFixture.h"
#include "Core/Decode/BlockFile.h"
#include "Core/Decode/QzcmpHeader.h"

#include <gtest/gtest.h>

using namespace blocktest;

namespace {

// Stores v little-endian, lowest byte first: 0x01020304 becomes 04 03 02 01. The caller must leave
// four bytes of room at the position, as nothing is checked here.
void setWord(Bytes& b, size_t at, u32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = u8(v >> (8 * i));
}

TEST(BlockFile, RangesEqualThePlainContent)
{
    const Bytes c = content();
    const Bytes stored = file(c);
    struct Range {
        const char* name;
        u32 offset, size;
    };
    // The content has 9940 bytes in five blocks, the last one holding 1748. The first range runs
    // from 4796 to 8992, so it starts inside block 2, takes block 3 whole and ends inside block 4.
    // The boundary case covers 2045 to 2050.
    const Range ranges[] = {
        {"middle of block 2 to block 4", 2 * kBlockSize + 700, 2 * kBlockSize + 100},
        {"everything", 0, u32(c.size())},
        {"one byte", 3 * kBlockSize + 5, 1},
        {"exactly one block", kBlockSize, kBlockSize},
        {"across one boundary", kBlockSize - 3, 6},
        {"to the very end", u32(c.size()) - 10, 10},
        {"nothing", 123, 0},
    };
    std::vector<u8> scratch(kBlockScratchSize);
    for (const Range& r : ranges) {
        SCOPED_TRACE(r.name);
        // The eight extra bytes are a guard: they must still be 0xEE after the decode, which shows
        // that nothing was written past the range.
        Bytes out(r.size + 8, 0xEE);
        ASSERT_EQ(decompressBlocks(stored.data(), stored.size(), out.data(), r.offset, r.size, scratch.data()),
            BlockStatus::Ok);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + r.size, c.begin() + r.offset));
        EXPECT_EQ(Bytes(out.end() - 8, out.end()), Bytes(8, 0xEE));
    }
}

TEST(BlockFile, OneBlockFileWritesItsWholeContent)
{
    tools::ImqImage img;
    img.bpp = 24;
    img.stride = 30; // ten 3-byte pixels: the block rule
    img.rows = 12;
    for (u32 i = 0; i < 360; ++i)
        img.pixels.push_back(u8(i * 7 / 5));
    // The stride of 30 bytes at 24 bits is ten pixels by the block rule, and 12 such rows make the
    // 360 bytes of content.
    const Bytes imqFile = tools::writeOneBlockFile(360, tools::writeImq(img));
    const Bytes lz = tools::writeOneBlockFile(360, tools::encodeQzcmpLz(img.pixels));
    std::vector<u8> scratch(kBlockScratchSize);
    for (const Bytes* f : {&imqFile, &lz}) {
        // The range is not used: the whole content lands at the start.
        Bytes out(360, 0xEE);
        ASSERT_EQ(decompressBlocks(f->data(), f->size(), out.data(), 100, 360, scratch.data()), BlockStatus::Ok);
        EXPECT_EQ(out, img.pixels);
        // The offset is ignored for a one-block file, but the size still counts as the room. With
        // 359 bytes for 360 of content the decode is refused and the whole room is cleared.
        Bytes small(359, 0xEE);
        EXPECT_EQ(decompressBlocks(f->data(), f->size(), small.data(), 0, 359, scratch.data()), BlockStatus::TooLarge);
        EXPECT_EQ(small, Bytes(359, 0));
    }
}

struct BadFile {
    const char* name;
    Bytes stored;
    u32 offset, size;
    BlockStatus expected;
};

std::vector<BadFile> badFiles()
{
    const Bytes c = content();
    const Bytes good = file(c);
    // Works on a copy, so each bad file differs from the good one in a single word. The word at 4
    // is the block size, and the block offsets start at 8: block 0 at 8, block 1 at 12, block 2 at
    // 16.
    auto edit = [&](size_t at, u32 v) {
        Bytes b = good;
        setWord(b, at, v);
        return b;
    };
    // The block size is given apart from the block, so a file can announce one size while its
    // block decodes to another.
    auto oneBlockOf = [](u32 blockSize, const Bytes& block) {
        return tools::assembleBlockFile(u32(block.size()), blockSize, {block});
    };
    Bytes junkBlock = good;
    std::copy_n("JUNKJUNK", 8, junkBlock.begin() + readLe32(good.data() + 12));
    Bytes cutTable(good.begin(), good.begin() + 10);

    tools::ImqImage wrongStride;
    wrongStride.bpp = 24;
    // No whole number of 3-byte pixels fills 31 bytes: ten take 30 and eleven take 33.
    wrongStride.stride = 31;
    wrongStride.rows = 2;
    wrongStride.stored = true;
    wrongStride.pixels = Bytes(62, 1);
    tools::ImqImage huge;
    huge.bpp = 8;
    huge.stride = 1024;
    // One row too many: 1024 * 128 is exactly the scratch of 131072 bytes, and 129 rows need
    // 132096.
    huge.rows = 129;
    huge.stored = true;
    huge.pixels = Bytes(1024 * 129, 3);
    // Both commands copy from the row above, which the first row does not have.
    const Bytes outsideImq = tools::writeImqWithData(8, 64, 2, 0, {}, tools::imqRawStream({0xDF, 0xDF}, {}));
    const Bytes bigQzcmp = tools::encodeQzcmpLz(Bytes(kBlockScratchSize + 1, 9));

    // Where a case damages one block, its range is chosen to touch that block. The range from 9936
    // to 9944 stays within five full blocks of 2048 and fails only because the last block is
    // short, while an offset of 10250 is already past the table.
    return {
        {"shorter than its words", cutTable, 0, 4, BlockStatus::BadHeader},
        {"block size 0", edit(4, 0), 0, 16, BlockStatus::BadHeader},
        {"block size 131073", edit(4, kBlockScratchSize + 1), 0, 16, BlockStatus::BadHeader},
        {"first offset beyond the data", edit(8, u32(good.size() + 1)), 0, 16, BlockStatus::BadHeader},
        {"range past the last block", good, u32(c.size()) - 4, 8, BlockStatus::BadRange},
        {"range past the table", good, 5 * kBlockSize + 10, 4, BlockStatus::BadRange},
        {"block offset outside the data", edit(16, u32(good.size())), 2 * kBlockSize, 4, BlockStatus::BadBlock},
        {"unknown block kind", junkBlock, kBlockSize + 1, 4, BlockStatus::BadBlock},
        {"damaged block", edit(readLe32(good.data() + 8) + 16, 0xFFFFFF), 0, 4, BlockStatus::BadBlock},
        {"IMQ stride that its own width does not give", oneBlockOf(62, tools::writeImq(wrongStride)), 0, 16,
            BlockStatus::BadBlock},
        {"IMQ larger than the scratch", oneBlockOf(kBlockScratchSize, tools::writeImq(huge)), 0, 16,
            BlockStatus::TooLarge},
        {"IMQ referring before its rows", oneBlockOf(128, outsideImq), 0, 16, BlockStatus::BadBlock},
        {"QZCMP larger than the scratch", oneBlockOf(kBlockScratchSize, bigQzcmp), 0, 16, BlockStatus::TooLarge},
    };
}

TEST(BlockFile, BadFilesClearTheRangeAndSayWhy)
{
    std::vector<u8> scratch(kBlockScratchSize);
    for (const BadFile& f : badFiles()) {
        SCOPED_TRACE(f.name);
        // The file is copied to a heap block of its exact size, so a memory checker can catch a
        // read past its end.
        auto* exact = new u8[f.stored.size()];
        std::copy(f.stored.begin(), f.stored.end(), exact);
        Bytes out(f.size + 8, 0xEE);
        EXPECT_EQ(decompressBlocks(exact, f.stored.size(), out.data(), f.offset, f.size, scratch.data()), f.expected);
        EXPECT_EQ(Bytes(out.begin(), out.begin() + f.size), Bytes(f.size, 0));
        EXPECT_EQ(Bytes(out.end() - 8, out.end()), Bytes(8, 0xEE));
        delete[] exact;
    }
}

TEST(BlockFile, DecodeOnReadUsesTheSharedScratchAndReportsFailure)
{
    const Bytes c = content();
    Bytes stored = file(c);
    // The 3000 bytes from offset 1000 end at 4000, so they span blocks 0 and 1.
    Bytes out(3000, 0xEE);
    ASSERT_EQ(decodeBlocksOnRead(stored.data(), stored.size(), out.data(), 1000, 3000, "a.bin"), BlockStatus::Ok);
    EXPECT_TRUE(std::equal(out.begin(), out.end(), c.begin() + 1000));

    setWord(stored, 4, 0);
    // The buffer still holds the good bytes of the first decode, so the zeros below prove that a
    // refusal clears it.
    EXPECT_EQ(decodeBlocksOnRead(stored.data(), stored.size(), out.data(), 1000, 3000, "a.bin"), BlockStatus::BadHeader);
    EXPECT_EQ(out, Bytes(3000, 0));
}

} // namespace
