// Damaged and hostile blocks fail cleanly: a status, no read outside the
// block, no write outside the room given, no allocation a header dictates
// beyond reason, nothing left behind.
#include "Core/Decode/CQzcmp.h"
#include "Core/Decode/QzcmpBound.h"
#include "Core/Decode/QzcmpInflate.h"
#include "QzcmpTestData.h"

#include <gtest/gtest.h>

#include <zlib.h>

using namespace qzcmptest;
using tools::qzcmpWrap;

namespace {

void setWord(Bytes& b, size_t at, u32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = u8(v >> (8 * i));
}

// Takes its bytes by value, so the caller's good block stays as it was and can serve the next
// case.
Bytes withWord(Bytes b, size_t at, u32 v)
{
    setWord(b, at, v);
    return b;
}

// Keeps the first n bytes and leaves the header's sizes alone. The count must not exceed the
// block's length.
Bytes cut(const Bytes& b, size_t n) { return Bytes(b.begin(), b.begin() + std::ptrdiff_t(n)); }

struct BadCase {
    const char* name;
    Bytes block;
    QzcmpStatus expected;
};

std::vector<BadCase> badCases()
{
    const Bytes data = mixed(3000, 5);
    const Bytes lz = tools::encodeQzcmpLz(data);
    const Bytes z = tools::encodeQzcmpZlib(data);
    const Bytes lzz = tools::encodeQzcmpLzZlib(data);
    const Bytes huff = tools::encodeQzcmpHuffman(data);
    const Bytes rle = tools::encodeQzcmpRle(data);
    const Bytes slide = tools::encodeQzcmpSlide(Bytes(data.begin(), data.begin() + 800));

    // A type-8 block whose inner header claims more zlib bytes than it has.
    Bytes inner = z;
    // Inside a type-8 block the inner header carries type 8 as well, so the word is changed from
    // the plain zlib block's own. That leaves the false packed size as the one defect.
    setWord(inner, 8, 8);
    setWord(inner, 12, u32(inner.size() + 100));
    Bytes lzzLongInner = qzcmpWrap(8, tools::qzcmpLzStream(inner), u32(inner.size()));
    // ... and one whose inner block unpacks to more than announced by its stream.
    Bytes innerBig = z;
    setWord(innerBig, 8, 8);
    // The inner stream gives 3000 bytes while its header now asks for 3001, so the second stage
    // comes up one short.
    setWord(innerBig, 16, u32(data.size() + 1));
    Bytes lzzInnerShort = qzcmpWrap(8, tools::qzcmpLzStream(innerBig), u32(innerBig.size()));
    // A zlib payload with a flipped byte in the middle.
    Bytes zCorrupt = z;
    zCorrupt[zCorrupt.size() / 2] ^= 0x5A;
    zCorrupt[zCorrupt.size() / 2 + 1] ^= 0xA5;

    // The 20-byte header has the type at 8, the packed size at 12 and the unpacked size at 16.
    // Most cut blocks get their packed size lowered to the new length; otherwise the header check
    // would refuse them and the stream decoder would not be tested. Huffman counts its packed size
    // in bits: 20 header bytes and a 1024-byte table make 1044 bytes, or 8352 bits, the least it
    // accepts.
    return {
        {"shorter than a header", cut(lz, 19), QzcmpStatus::BadHeader},
        {"no magic", withWord(lz, 0, 0x4B4E554A), QzcmpStatus::BadHeader},
        {"packed size beyond the buffer", withWord(lz, 12, u32(lz.size() + 1)), QzcmpStatus::BadHeader},
        {"lz block cut short", withWord(cut(lz, lz.size() / 2), 12, u32(lz.size() / 2)), QzcmpStatus::Truncated},
        {"lz distance beyond what is written", qzcmpWrap(4, {0x01, 0x41, 0x82}, 3), QzcmpStatus::Corrupt},
        {"lz far distance", qzcmpWrap(4, {0x01, 0x41, 0xE0, 0x0F, 0xFF}, 5), QzcmpStatus::Corrupt},
        {"lz huge unpacked size", withWord(lz, 16, 0xFFFFFFFFu), QzcmpStatus::BadHeader},
        {"lz unpacked just above the cap", withWord(lz, 16, kQzcmpMaxUnpacked + 1), QzcmpStatus::BadHeader},
        {"lz unpacked larger than the stream gives", withWord(lz, 16, u32(data.size() + 10)),
            QzcmpStatus::Truncated},
        {"zlib packed size below 20", withWord(z, 12, 19), QzcmpStatus::BadHeader},
        {"zlib truncated stream", withWord(cut(z, z.size() - 10), 12, u32(z.size() - 10)), QzcmpStatus::ZlibError},
        {"zlib corrupt stream", zCorrupt, QzcmpStatus::ZlibError},
        {"zlib longer than announced", withWord(z, 16, u32(data.size() - 1)), QzcmpStatus::ZlibError},
        {"zlib shorter than announced", withWord(z, 16, u32(data.size() + 1)), QzcmpStatus::Truncated},
        {"lz-zlib inner packed size beyond its block", lzzLongInner, QzcmpStatus::Corrupt},
        {"lz-zlib inner stream short of its size", lzzInnerShort, QzcmpStatus::Truncated},
        {"lz-zlib stage cut short", withWord(cut(lzz, lzz.size() - 5), 12, u32(lzz.size() - 5)),
            QzcmpStatus::Truncated},
        {"huffman packed below 8352 bits", withWord(huff, 12, kQzcmpHuffmanMinBits - 1), QzcmpStatus::BadHeader},
        {"huffman bits beyond the buffer", withWord(huff, 12, u32(huff.size() * 8 + 1)), QzcmpStatus::BadHeader},
        {"huffman bits run out", withWord(huff, 12, kQzcmpHuffmanMinBits + 100), QzcmpStatus::Truncated},
        {"rle cut short", withWord(cut(rle, rle.size() - 3), 12, u32(rle.size() - 3)), QzcmpStatus::Truncated},
        {"window match past the window end", qzcmpWrap(2, {0xFF, 0xFF, 0xFF}, 8), QzcmpStatus::Corrupt},
        {"window stream cut short", withWord(cut(slide, slide.size() - 4), 12, u32(slide.size() - 4)),
            QzcmpStatus::Truncated},
    };
}

TEST(QzcmpMalformed, FailsCleanlyWithAStatus)
{
    for (const BadCase& c : badCases()) {
        SCOPED_TRACE(c.name);
        // An exact-size copy, so the sanitizers see any read past it.
        auto* exact = new u8[c.block.size()];
        std::copy(c.block.begin(), c.block.end(), exact);
        // The type is read from the block so that the matching decoder gets it. The fallback
        // covers a block too short to hold that word.
        u32 type = c.block.size() >= 12 ? readLe32(c.block.data() + 8) : 4;
        QzcmpDecoder decoder = qzcmpDecoderFor(type);
        ASSERT_NE(decoder, nullptr);

        // A null output pointer asks the decoder to allocate. After a failure it must still be
        // null and the size must be 0, which is why the size starts at 123.
        u8* out = nullptr;
        u32 size = 123;
        EXPECT_EQ(decoder(exact, u32(c.block.size()), &out, &size, 0, kQzcmpNoLimit), c.expected)
            << qzcmpStatusName(decoder(exact, u32(c.block.size()), &out, &size, 0, kQzcmpNoLimit));
        EXPECT_EQ(out, nullptr);
        EXPECT_EQ(size, 0u);

        // Into a caller's buffer: nothing partial is left in it.
        Bytes room(4096, 0);
        out = room.data();
        // Only failure is asked for here, not the same status, since a given room adds a reason of
        // its own to refuse.
        EXPECT_NE(decoder(exact, u32(c.block.size()), &out, &size, u32(room.size()), kQzcmpNoLimit),
            QzcmpStatus::Ok);
        EXPECT_EQ(room, Bytes(4096, 0));

        // Borrow leaves the block with the test, which frees it below while the holder still
        // exists. The holder's destructor must therefore not touch it.
        CQzcmp holder(exact, u32(c.block.size()), CQzcmp::Source::Borrow);
        EXPECT_NE(holder.decompress(), QzcmpStatus::Ok);
        delete[] exact;
    }
}

// A header claiming more than its stream could ever give is refused before
// the decoder allocates what it claims. The proof is the allocator's failure
// hook: a heap failure armed before the decode is still armed afterwards
// when the decode allocated nothing (the probe then comes from pages).
TEST(QzcmpMalformed, AClaimTheStreamCannotFillIsRefusedBeforeItsAllocation)
{
    const Bytes data = mixed(3000, 3);
    // The inner header claims the largest size while the outer sizes stay true. The first stage
    // has to unpack the inner block before the claim can be seen, which is the one allocation
    // allowed for it.
    Bytes innerLie = tools::encodeQzcmpZlib(data);
    setWord(innerLie, 8, 8);
    setWord(innerLie, 16, kQzcmpMaxUnpacked);
    struct Lie {
        const char* name;
        Bytes block;
        int allocations; // made before the refusal
    };
    // The run 0x7F gives 127 bytes and the claim is 128. The five-byte LZ stream gives at most 515
    // and the claim is 516.
    std::vector<Lie> lies = {
        {"rle one past its best", qzcmpWrap(1, {0x7F, 0x41}, 128), 0},
        {"lz one past its best", qzcmpWrap(4, {0x01, 0x41, 0xFF, 0xF0, 0x00}, u32(qzcmpMostDecoded(4, 5) + 1)), 0},
        {"lz-zlib inner block", qzcmpWrap(8, tools::qzcmpLzStream(innerLie), u32(innerLie.size())), 1},
    };
    for (u32 type : {1u, 2u, 3u, 4u, 7u, 8u})
        lies.push_back({"largest claim", withWord(tools::encodeQzcmp(type, data), 16, kQzcmpMaxUnpacked), 0});

    for (const Lie& lie : lies) {
        const u32 type = readLe32(lie.block.data() + 8);
        SCOPED_TRACE(std::string(lie.name) + ", type " + std::to_string(type));
        // One failure more than the decode should use up. With one expected allocation two are
        // armed: the decode takes the first and the probe the second, so the probe comes from
        // pages. A further allocation by the decode would use up the probe's failure.
        jn::memory::test::failNextHeapAllocations(lie.allocations + 1);
        Decoded d = decodeAlloc(qzcmpDecoderFor(type), lie.block);
        void* probe = jn::memory::alloc(16, 16);
        const bool stillArmed = jn::memory::test::fromPages(probe);
        jn::memory::free(probe);
        // Disarms what is left when the decode allocated less than expected.
        jn::memory::test::failNextHeapAllocations(0);
        EXPECT_EQ(d.status, QzcmpStatus::Truncated) << qzcmpStatusName(d.status);
        EXPECT_TRUE(stillArmed);
    }

    // At the bound itself, and where the format fills without a stream, the
    // claim still decodes.
    EXPECT_EQ(decodeAlloc(qzcmpDecodeRle, qzcmpWrap(1, {0x7F, 0x41}, 127)).bytes, Bytes(127, 0x41));
    Bytes lz = decodeAlloc(qzcmpDecodeLz, qzcmpWrap(4, {0x01, 0x41, 0xFF, 0xF0, 0x00}, 515)).bytes;
    EXPECT_EQ(lz.size(), 515u);
    Bytes oneFrequency(1024, 0);
    // The table has 256 words of four bytes, and only the one at 260 is set. A tree with a single
    // leaf needs no bits, so a megabyte decodes from the table alone, and it comes out as zeros,
    // not as 0x41.
    oneFrequency[4 * 0x41] = 1;
    Bytes oneLeaf = qzcmpWrap(3, oneFrequency, 1u << 20);
    Decoded zeros = decodeAlloc(qzcmpDecodeHuffman, oneLeaf);
    EXPECT_EQ(zeros.status, QzcmpStatus::Ok);
    EXPECT_EQ(zeros.bytes, Bytes(1u << 20, 0));
}

TEST(QzcmpMalformed, CallersRoomIsHonouredByEveryType)
{
    const Bytes data = mixed(2000, 9);
    for (u32 type : {1u, 2u, 3u, 4u, 7u, 8u}) {
        SCOPED_TRACE(type);
        Bytes block = tools::encodeQzcmp(type, data);
        // The buffer could hold all 2000 bytes, but the decoder is told of 1000. The 0xCC part
        // shows a write past the room it was given, the 0xEE part a write past the data's full
        // size.
        Bytes room(data.size(), 0xCC);
        room.resize(room.size() + 64, 0xEE);
        u8* out = room.data();
        u32 size = 0;
        EXPECT_EQ(qzcmpDecoderFor(type)(block.data(), u32(block.size()), &out, &size, 1000, kQzcmpNoLimit),
            QzcmpStatus::OutputTooSmall);
        // The caller's pointer must survive the refusal. The first 1000 bytes are not compared,
        // because a decoder may have written there before it ran out of room.
        EXPECT_EQ(out, room.data());
        // Nothing beyond the 1000 bytes it was given was touched.
        EXPECT_EQ(Bytes(room.begin() + 1000, room.end()),
            [&] {
                Bytes tail(room.size() - 1000, 0xCC);
                std::fill(tail.end() - 64, tail.end(), 0xEE);
                return tail;
            }());
    }
}

TEST(QzcmpMalformed, InflateReportsZlibStatus)
{
    const Bytes data = mixed(1000);
    Bytes z = tools::encodeQzcmpZlib(data);
    // Skips the 20-byte header, since qzcmpInflate takes the bare zlib stream.
    Bytes stream(z.begin() + 20, z.end());
    Bytes out(data.size());
    u32 length = u32(out.size());
    EXPECT_EQ(qzcmpInflate(out.data(), &length, stream.data(), u32(stream.size())), Z_OK);
    EXPECT_EQ(length, data.size());
    EXPECT_EQ(out, data);

    // The length is the room on the way in and the written count on the way out, so it is set
    // again before each call.
    length = u32(out.size());
    // Half a stream with room to spare is a data error, while a whole stream with one byte too
    // little room is a buffer error. The junk bytes only have to fail in some way.
    EXPECT_EQ(qzcmpInflate(out.data(), &length, stream.data(), u32(stream.size() / 2)), Z_DATA_ERROR);
    length = u32(out.size() - 1);
    EXPECT_EQ(qzcmpInflate(out.data(), &length, stream.data(), u32(stream.size())), Z_BUF_ERROR);
    Bytes junk(64, 0x11);
    length = u32(out.size());
    EXPECT_NE(qzcmpInflate(out.data(), &length, junk.data(), u32(junk.size())), Z_OK);
}

} // namespace
