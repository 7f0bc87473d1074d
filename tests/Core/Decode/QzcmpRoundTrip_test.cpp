// Every encode type through the writer and back through the engine's
// decoders: the type's own decoder, the dispatcher where it handles the type,
// CQzcmp's chain where it does, into new and into caller buffers.
#include "Core/Decode/CQzcmp.h"
#include "QzcmpTestData.h"

#include <gtest/gtest.h>

using namespace qzcmptest;

namespace {

struct Input {
    const char* name;
    Bytes data;
};

std::vector<Input> inputs()
{
    Bytes runs;
    for (int i = 0; i < 40; ++i)
        runs.insert(runs.end(), size_t(1 + i * 7), u8(i));
    return {
        {"empty", {}},
        {"one byte", {0x41}},
        {"single symbol", Bytes(300, 0x7F)},
        {"text", text("the quick brown fox jumps over the lazy dog; the quick brown fox again and again")},
        {"runs", runs},
        {"mixed 5000", mixed(5000)},
        {"mixed 70000", mixed(70000, 7)},
    };
}

bool inDispatcher(u32 type) { return type == 2 || type == 4 || type == 7 || type == 8; }
bool inChain(u32 type) { return type != 8; }

class QzcmpRoundTrip : public ::testing::TestWithParam<u32> {};

TEST_P(QzcmpRoundTrip, DecodesWhatTheWriterWrote)
{
    const u32 type = GetParam();
    for (const Input& in : inputs()) {
        if (type == 2 && in.data.size() > 6000)
            continue; // the window writer searches plainly; large inputs add nothing
        SCOPED_TRACE(in.name);
        Bytes block = tools::encodeQzcmp(type, in.data);
        ASSERT_FALSE(block.empty());

        Decoded own = decodeAlloc(qzcmpDecoderFor(type), block);
        ASSERT_EQ(own.status, QzcmpStatus::Ok) << qzcmpStatusName(own.status);
        EXPECT_EQ(own.bytes, in.data);

        // A caller's buffer of exactly the right size, with a guard after it.
        Bytes room(in.data.size() + 16, 0xCC);
        u8* out = room.data();
        u32 size = 0;
        ASSERT_EQ(qzcmpDecoderFor(type)(block.data(), u32(block.size()), &out, &size, u32(in.data.size()),
                      kQzcmpNoLimit),
            QzcmpStatus::Ok);
        EXPECT_EQ(out, room.data());
        EXPECT_EQ(size, in.data.size());
        EXPECT_TRUE(std::equal(in.data.begin(), in.data.end(), room.begin()));
        EXPECT_EQ(Bytes(room.end() - 16, room.end()), Bytes(16, 0xCC));

        if (inDispatcher(type)) {
            Decoded d = decodeAlloc(qzcmpDecode, block);
            ASSERT_EQ(d.status, QzcmpStatus::Ok);
            EXPECT_EQ(d.bytes, in.data);
        } else {
            EXPECT_EQ(decodeAlloc(qzcmpDecode, block).status, QzcmpStatus::Unsupported);
        }

        CQzcmp holder(block.data(), u32(block.size()));
        if (inChain(type)) {
            ASSERT_EQ(holder.decompress(), QzcmpStatus::Ok);
            ASSERT_EQ(holder.size(), in.data.size());
            EXPECT_TRUE(std::equal(in.data.begin(), in.data.end(), holder.data()));
        } else {
            EXPECT_EQ(holder.decompress(), QzcmpStatus::Unsupported);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryType, QzcmpRoundTrip, ::testing::Values(1u, 2u, 3u, 4u, 7u, 8u),
    [](const auto& info) { return "Type" + std::to_string(info.param); });

TEST(QzcmpChain, UnwrapsBlocksNestedInBlocks)
{
    // Sixteen levels (types 1, 3 and 4 in turn around a type-7 core) decode;
    // a seventeenth is refused.
    Bytes data = mixed(3000, 3);
    Bytes block = tools::encodeQzcmpZlib(data);
    const u32 wrappers[] = {4, 1, 3, 2};
    for (int level = 1; level < 16; ++level)
        block = tools::encodeQzcmp(wrappers[level % 4], block);

    CQzcmp ok(block.data(), u32(block.size()));
    ASSERT_EQ(ok.decompress(), QzcmpStatus::Ok);
    EXPECT_EQ(Bytes(ok.data(), ok.data() + ok.size()), data);

    Bytes deeper = tools::encodeQzcmpLz(block);
    CQzcmp tooDeep(deeper.data(), u32(deeper.size()));
    EXPECT_EQ(tooDeep.decompress(), QzcmpStatus::TooDeep);
    EXPECT_EQ(tooDeep.size(), deeper.size()); // left as it was: the copy of the block
}

TEST(QzcmpChain, DecodesIntoADestinationAndPassesPlainBlocksThrough)
{
    Bytes data = text("nested once: LZ around run-length");
    Bytes block = tools::encodeQzcmpLz(tools::encodeQzcmpRle(data));
    Bytes dest(data.size());
    CQzcmp holder(block.data(), u32(block.size()), CQzcmp::Source::Borrow);
    ASSERT_EQ(holder.decompress(dest.data(), u32(dest.size())), QzcmpStatus::Ok);
    EXPECT_EQ(dest, data);
    Bytes small(data.size() - 1, 0xCC);
    EXPECT_EQ(holder.decompress(small.data(), u32(small.size())), QzcmpStatus::OutputTooSmall);
    EXPECT_EQ(small, Bytes(data.size() - 1, 0xCC));

    // Not a QZCMP_V1 block: the holder keeps a copy and has nothing to decode.
    CQzcmp plain(data.data(), u32(data.size()));
    EXPECT_EQ(plain.decompress(), QzcmpStatus::BadHeader);
    EXPECT_EQ(Bytes(plain.data(), plain.data() + plain.size()), data);
}

} // namespace
