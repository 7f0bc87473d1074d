/*
 * Checks the LZS decoder on the writer's output, on hand-built streams and on files with false
 * sizes. decodeFile goes through the whole-file entry, which can refuse a file and allocates the
 * output; decodeStream calls the decoder itself on a buffer the test owns. header and fileOf build
 * files by hand, so a test can claim sizes that the stream does not have. In a stream the escape
 * byte is followed by itself for a literal, or by a distance and a length for a copy; other bytes
 * are literals.
 */
#include "framework/Resource/Lzs.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "Host/win32/Memory.h"
#include "writers/LzsWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

Bytes header(u32 unpacked, u32 packed, u32 escape)
{
    Bytes h(16, 0);
    // Writes the lowest byte first: 1000, or 0x3E8, becomes E8 03 00 00. The first four bytes of
    // the header stay zero.
    auto put = [&](size_t at, u32 v) {
        for (int i = 0; i < 4; ++i)
            h[at + i] = u8(v >> (8 * i));
    };
    put(4, unpacked);
    put(8, packed);
    put(12, escape);
    return h;
}

Bytes fileOf(const Bytes& stream, u32 unpacked, u32 escape)
{
    // The packed size includes the 12 header bytes from offset 4 on, so a stream of 3 bytes gives
    // 15. lzsDecode is likewise handed the file from offset 4.
    Bytes f = header(unpacked, u32(stream.size() + 12), escape);
    f.insert(f.end(), stream.begin(), stream.end());
    return f;
}

// Decodes through the whole-file entry; false when the file is refused.
// The file sits in a block of exactly its size, so the sanitizers see any
// read past it.
bool decodeFile(const Bytes& file, Bytes& out)
{
    // An empty file still gets a block of one byte, while the size passed on stays 0.
    std::unique_ptr<u8[]> exact(new u8[file.size() + (file.empty() ? 1 : 0)]);
    std::copy(file.begin(), file.end(), exact.get());
    u32 n = 0;
    u8* p = lzsDecodeFile(exact.get(), file.size(), n);
    if (!p)
        return false;
    // The block comes from the decoder's allocator, so it is copied out and returned through
    // jn::memory::free, not delete[].
    out.assign(p, p + n);
    jn::memory::free(p);
    return true;
}

// The decoder itself, into a buffer that starts dirty, so the clearing shows.
Bytes decodeStream(const Bytes& stream, u32 unpacked, u32 escape)
{
    Bytes file = fileOf(stream, unpacked, escape);
    Bytes out(unpacked, 0xEE);
    lzsDecode(file.data() + 4, unpacked, out.data(), u32(stream.size() + 12), escape, u32(stream.size()));
    return out;
}

Bytes maxDistancePattern()
{
    // 254 distinct-ish bytes, then the same block again: only a copy from the
    // far end of the window reproduces it.
    Bytes b;
    // The fixed seed yields the same bytes on each run.
    std::mt19937 rng(7);
    for (int i = 0; i < 254; ++i)
        b.push_back(u8(rng()));
    Bytes twice = b;
    twice.insert(twice.end(), b.begin(), b.end());
    twice.insert(twice.end(), b.begin(), b.begin() + 100);
    return twice;
}

struct RoundTrip {
    const char* name;
    Bytes data;
    int escape; // -1: the writer picks
};

std::vector<RoundTrip> roundTrips()
{
    std::vector<RoundTrip> cases;
    cases.push_back({"empty", {}, -1});
    Bytes literals;
    for (int i = 0; i < 256; ++i)
        literals.push_back(u8(i));
    cases.push_back({"all literals", literals, -1});
    cases.push_back({"long run", Bytes(5000, 0x41), -1});
    // 0x55 at each seventh place breaks up the run of 0x03, so the data is not one long copy.
    Bytes escapes(300, 0x03);
    for (size_t i = 0; i < escapes.size(); i += 7)
        escapes[i] = 0x55;
    cases.push_back({"escape bytes everywhere", escapes, 3});
    cases.push_back({"lone escapes", Bytes{0x03, 0x10, 0x03, 0x20, 0x03}, 3});
    // A distance byte cannot equal the escape, which leaves 254 as the greatest distance. With
    // escape 0 it is written as 255, with escape 255 as 254, so the two cases cover both forms.
    cases.push_back({"maximum distances", maxDistancePattern(), 0});
    cases.push_back({"maximum distances, escape 255", maxDistancePattern(), 255});
    std::string text;
    for (int i = 0; i < 200; ++i)
        text += "frame " + std::to_string(i % 17) + " part arm_l pos 0.25 0.5;";
    cases.push_back({"repetitive text", Bytes(text.begin(), text.end()), -1});
    Bytes noise(4096);
    std::mt19937 rng(11);
    for (u8& b : noise)
        b = u8(rng());
    cases.push_back({"noise", noise, -1});
    return cases;
}

} // namespace

TEST(Lzs, WriterOutputDecodesToItsSource)
{
    for (const RoundTrip& c : roundTrips()) {
        SCOPED_TRACE(c.name);
        tools::LzsOptions options;
        options.escape = c.escape;
        Bytes file = tools::writeLzs(c.data, options);
        Bytes out;
        ASSERT_TRUE(decodeFile(file, out));
        EXPECT_EQ(out, c.data);
    }
}

TEST(Lzs, WriterUsesBackReferences)
{
    // A run and a repeated block must shrink far below their size; only copies can do that.
    EXPECT_LT(tools::writeLzs(Bytes(5000, 0x41)).size(), 100u);
    // The header takes 16 bytes and the first block 254 literals, which leaves under 20 for the
    // other 354 bytes. A copy takes 3 bytes and yields at most 255, so two copies are enough.
    EXPECT_LT(tools::writeLzs(maxDistancePattern()).size(), 16 + 254 + 20u);
}

TEST(Lzs, StreamItems)
{
    struct Case {
        const char* name;
        Bytes stream;
        u32 unpacked;
        Bytes expected;
    };
    // The escape is 3 in all rows. In 03 05 02 the 5 is above it and means distance 4, so two
    // bytes are copied from 41 42. In 03 02 02 the 2 is below it and stays 2, which copies 43 44.
    // Distance 2 with length 5 reads bytes that the same copy has just written, so it must run
    // forward byte by byte.
    const Case cases[] = {
        {"escape escape is a literal escape", {0x41, 0x03, 0x03, 0x42}, 3, {0x41, 0x03, 0x42}},
        {"d above the escape counts one less", {0x41, 0x42, 0x43, 0x44, 0x03, 0x05, 0x02}, 6,
            {0x41, 0x42, 0x43, 0x44, 0x41, 0x42}},
        {"d below the escape is the distance", {0x41, 0x42, 0x43, 0x44, 0x03, 0x02, 0x02}, 6,
            {0x41, 0x42, 0x43, 0x44, 0x43, 0x44}},
        {"a copy of length 0 produces nothing", {0x03, 0x00, 0x00, 0x41}, 1, {0x41}},
        {"a copy of length 0 reaching before the output goes on", {0x03, 0x02, 0x00, 0x41}, 1, {0x41}},
        {"an overlapping copy repeats forward", {0x41, 0x42, 0x03, 0x02, 0x05}, 7,
            {0x41, 0x42, 0x41, 0x42, 0x41, 0x42, 0x41}},
        {"a copy past the output ends decoding", {0x41, 0x03, 0x01, 0x05}, 3, {0x41, 0x00, 0x00}},
        {"a copy before the output start ends decoding", {0x41, 0x03, 0x02, 0x01, 0x42}, 2, {0x41, 0x00}},
        {"a cut-off copy ends decoding", {0x41, 0x03, 0x01}, 2, {0x41, 0x00}},
        {"a cut-off escape ends decoding", {0x41, 0x03}, 2, {0x41, 0x00}},
        {"an unreached tail stays cleared", {0x41}, 1, {0x41}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy that does not fit is dropped whole: length 5 with two bytes free writes none of
        // them, and they read 0 and not the 0xEE that was there before.
        EXPECT_EQ(decodeStream(c.stream, c.unpacked, 3), c.expected);
    }
}

TEST(Lzs, EscapeAbove255NeverMatches)
{
    // The low byte of 0x103 is 0x03. Compared as a byte, the first two would be a doubled escape
    // and yield one literal; at full width all three are literals.
    EXPECT_EQ(decodeStream({0x03, 0x03, 0xFF}, 3, 0x103), (Bytes{0x03, 0x03, 0xFF}));
}

TEST(Lzs, OutputIsClearedWhereTheStreamStops)
{
    // Packed size 12 or less decodes nothing, and the output is zero, not stale.
    Bytes file = header(4, 12, 3);
    // These bytes are in the file, but a packed size of 12 covers the header words alone and
    // leaves 12 - 12 = 0 for the stream.
    file.insert(file.end(), {0x41, 0x41, 0x41, 0x41});
    Bytes out(4, 0xEE);
    lzsDecode(file.data() + 4, 4, out.data(), 12, 3, 4);
    EXPECT_EQ(out, Bytes(4, 0));
}

TEST(Lzs, StreamNeverReadsPastTheLoadedFile)
{
    // The packed size promises far more than the file holds; under the
    // sanitizers any read past the 3 stream bytes would be reported.
    Bytes file = header(3, 100000, 3);
    file.insert(file.end(), {0x41, 0x42, 0x43});
    Bytes out;
    // Too large a packed size is no reason to refuse the file; the bytes really there set the
    // limit.
    ASSERT_TRUE(decodeFile(file, out));
    EXPECT_EQ(out, (Bytes{0x41, 0x42, 0x43}));
}

TEST(Lzs, RefusedFiles)
{
    struct Case {
        const char* name;
        Bytes file;
    };
    Bytes unbacked = header(1000, 12 + 3, 3);
    unbacked.insert(unbacked.end(), {0x41, 0x42, 0x43}); // three bytes back at most 255
    // The claim is 16 short of 4 GiB, so adding 16 in 32 bits would wrap to 0. The stream backs at
    // most 255 + 1 = 256 bytes.
    Bytes hugeClaim = header(0xFFFFFFF0u, 12 + 4, 3);
    hugeClaim.insert(hugeClaim.end(), {0x03, 0x01, 0xFF, 0x41});
    const Case cases[] = {
        {"shorter than the header", Bytes(15, 0)},
        {"empty", {}},
        {"unpacked size the stream cannot back", unbacked},
        {"unpacked size near 4 GiB", hugeClaim},
        {"no stream but bytes claimed", header(1, 12, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out;
        EXPECT_FALSE(decodeFile(c.file, out));
    }
}

TEST(Lzs, RefusedWhenTheAllocatorRefuses)
{
    // A valid file, so only the failed allocation can cause the refusal. It is packed before the
    // failures are armed, so the writer cannot use them up.
    Bytes file = tools::writeLzs(Bytes(64, 1));
    jn::memory::test::failNextHeapAllocations(1);
    host::test::failNextPageAllocations(1);
    Bytes out;
    EXPECT_FALSE(decodeFile(file, out));
}
