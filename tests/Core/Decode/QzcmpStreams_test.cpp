// The decoders' stream rules on small hand-made blocks, the Huffman tree's
// shape, and the type-4 block move.
#include "Core/Decode/CQzcmp.h"
#include "Core/Decode/QzcmpHuffmanTree.h"
#include "QzcmpTestData.h"

#include <gtest/gtest.h>

using namespace qzcmptest;
using tools::qzcmpWrap;

namespace {

// One stream for the decoder of the given type. unpacked goes into the block as the output length,
// so it also decides where decoding stops: the last case asks for a run of 5 but declares 2 and
// gets 2 bytes.
struct StreamCase {
    const char* name;
    u32 type;
    Bytes stream;
    u32 unpacked;
    Bytes expected;
};

TEST(QzcmpStreams, SmallHandMadeStreams)
{
    // In the lz cases the low bits of a match hold the distance minus one: C1 02 reaches back 3
    // bytes. The untouched window values fit position / 16, so 4080 and 4095 both give 255. For
    // rle, the top bit selects copy over run and the rest is the count; a zero count is legal, and
    // an empty run still uses up its value byte, here 0x55.
    const StreamCase cases[] = {
        {"lz literals then a 1-byte match", 4, {0x02, 0x61, 0x62, 0x81}, 3, {0x61, 0x62, 0x61}},
        // Length 3 at distance 1 after one literal is one block move: the two
        // bytes after the literal were never written and read as zero.
        {"lz overlap is a block move", 4, {0x01, 0x41, 0xE0, 0x00, 0x00}, 4, {0x41, 0x41, 0x00, 0x00}},
        {"lz 2-byte match", 4, {0x03, 1, 2, 3, 0xC1, 0x02}, 6, {1, 2, 3, 1, 2, 3}},
        {"lz 3-byte match, far", 4, {0x04, 9, 8, 7, 6, 0xE0, 0x10, 0x03}, 8, {9, 8, 7, 6, 9, 8, 7, 6}},
        {"window: 0x8F reads position 4095", 2, {0x8F}, 1, {255}},
        {"window: 0x80 reads position 4080", 2, {0x80}, 1, {255}},
        {"window: 2-byte match into the start values", 2, {0xC1, 0x00}, 3, {240, 240, 240}},
        {"window: literals then a match on them", 2, {0x02, 'x', 'y', 0x9E}, 4, {'x', 'y', 'x', 'y'}},
        {"window: 3-byte match from position 0", 2, {0xE0, 0x10, 0x00}, 4, {0, 0, 0, 0}},
        {"rle run", 1, {0x03, 0x41}, 3, {0x41, 0x41, 0x41}},
        {"rle copy", 1, {0x82, 0x41, 0x42}, 2, {0x41, 0x42}},
        {"rle empty run and empty copy", 1, {0x00, 0x55, 0x80, 0x02, 0x07}, 2, {0x07, 0x07}},
        {"output full cuts a run", 1, {0x05, 0x33}, 2, {0x33, 0x33}},
    };
    for (const StreamCase& c : cases) {
        SCOPED_TRACE(c.name);
        Decoded d = decodeAlloc(qzcmpDecoderFor(c.type), qzcmpWrap(c.type, c.stream, c.unpacked));
        ASSERT_EQ(d.status, QzcmpStatus::Ok) << qzcmpStatusName(d.status);
        EXPECT_EQ(d.bytes, c.expected);
    }
}

// A limit below the unpacked size is a normal way to stop: the status stays Ok and the reported
// size is the limit, 1000 of 4000 bytes.
TEST(QzcmpStreams, LzLimitStopsEarly)
{
    const Bytes data = mixed(4000);
    Decoded d = decodeAlloc(qzcmpDecodeLz, tools::encodeQzcmpLz(data), 1000);
    ASSERT_EQ(d.status, QzcmpStatus::Ok);
    EXPECT_EQ(d.bytes, Bytes(data.begin(), data.begin() + 1000));
}

// Builds a type-3 block by hand: 256 little-endian u32 weights, 1024 bytes in all, then the code
// bits.
Bytes huffmanBlock(const u32 (&freq)[256], const Bytes& bits, u32 bitCount, u32 unpacked)
{
    Bytes payload;
    for (u32 f : freq)
        for (int i = 0; i < 4; ++i)
            payload.push_back(u8(f >> (8 * i)));
    payload.insert(payload.end(), bits.begin(), bits.end());
    Bytes block = qzcmpWrap(3, payload, unpacked);
    // The packed field counts bits here, so bytes 12 to 15 are written over. With {0x80} and a
    // bitCount of 2, the last six bits are padding.
    u32 packed = kQzcmpHuffmanMinBits + bitCount;
    for (int i = 0; i < 4; ++i)
        block[12 + i] = u8(packed >> (8 * i));
    return block;
}

TEST(QzcmpHuffman, TwoEqualSymbolsPutTheFirstOnTheOneBranch)
{
    u32 freq[256] = {};
    freq[0x41] = 1;
    freq[0x42] = 1;
    QzcmpHuffmanNode* root = qzcmpBuildHuffmanTree(freq);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->zero->symbol, 0x42u);
    EXPECT_EQ(root->one->symbol, 0x41u);
    EXPECT_EQ(root->zero->parent, root);
    qzcmpFreeTree(root);

    // Bits 1, 0.
    Decoded d = decodeAlloc(qzcmpDecodeHuffman, huffmanBlock(freq, {0x80}, 2, 2));
    ASSERT_EQ(d.status, QzcmpStatus::Ok);
    EXPECT_EQ(d.bytes, (Bytes{0x41, 0x42}));
}

TEST(QzcmpHuffman, JoinedNodeTakesTheLowerListPlace)
{
    // Weights A1 B1 C1: A and B join first (A on the one-branch) at A's
    // place; then C (1) is lighter than AB (2) and goes on the one-branch.
    u32 freq[256] = {};
    freq['A'] = 1;
    freq['B'] = 1;
    freq['C'] = 1;
    QzcmpHuffmanNode* root = qzcmpBuildHuffmanTree(freq);
    ASSERT_NE(root, nullptr);
    // Read from the root down, the codes come out as C = 1, A = 01 and B = 00.
    EXPECT_EQ(root->one->symbol, u32('C'));
    ASSERT_NE(root->zero, nullptr);
    EXPECT_EQ(root->zero->one->symbol, u32('A'));
    EXPECT_EQ(root->zero->zero->symbol, u32('B'));
    EXPECT_EQ(root->weight, 3u);
    qzcmpFreeTree(root);
}

// With fewer than two weighted symbols there is no pair to join, so the bits have no effect: even
// the lone symbol 0x10 is not written, and the declared bytes come back zero with status Ok.
TEST(QzcmpHuffman, DegenerateTablesLeaveTheOutputZero)
{
    u32 one[256] = {};
    one[0x10] = 5;
    u32 none[256] = {};
    for (const u32* freq : {one, none}) {
        // huffmanBlock takes a reference to an array of 256, which the pointers in the list no
        // longer are.
        u32 table[256];
        std::copy(freq, freq + 256, table);
        Decoded d = decodeAlloc(qzcmpDecodeHuffman, huffmanBlock(table, {0xFF}, 8, 4));
        ASSERT_EQ(d.status, QzcmpStatus::Ok);
        EXPECT_EQ(d.bytes, Bytes(4, 0));
    }
}

TEST(QzcmpLzZlib, InnerBlockOfAnotherTypeDecodesNothing)
{
    Bytes inner = tools::encodeQzcmpZlib(text("inner zlib block of type 7"));
    Bytes block = qzcmpWrap(8, tools::qzcmpLzStream(inner), u32(inner.size()));
    Decoded d = decodeAlloc(qzcmpDecodeLzZlib, block);
    EXPECT_EQ(d.status, QzcmpStatus::Corrupt);
    EXPECT_TRUE(d.bytes.empty());
}

TEST(QzcmpWrongType, DecodersRefuseOtherTypesAndSayWhy)
{
    Bytes lz = tools::encodeQzcmpLz(text("some bytes"));
    // Type 4 is left out because the block matches it; 7 follows separately because its output
    // differs.
    for (u32 type : {1u, 2u, 3u, 8u}) {
        testing::internal::CaptureStdout();
        Decoded d = decodeAlloc(qzcmpDecoderFor(type), lz);
        std::string said = testing::internal::GetCapturedStdout();
        EXPECT_EQ(d.status, QzcmpStatus::WrongType);
        EXPECT_EQ(said, "エンコードタイプが違う\n");
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(decodeAlloc(qzcmpDecodeZlib, lz).status, QzcmpStatus::WrongType);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), ""); // the zlib decoder says nothing
}

} // namespace
