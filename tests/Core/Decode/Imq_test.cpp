// IMQ headers, the two width rules, the unit decoder with every command kind,
// and imqDecode's refusals.
#include "Core/Decode/Imq.h"
#include "writers/ImqWriter.h"

#include <gtest/gtest.h>

using tools::Bytes;

namespace {

TEST(ImqWidth, BlockAndImageRulesFromTheStride)
{
    struct Case {
        u32 bpp, stride, blockWidth, imageWidth;
    };
    // The block rule divides the bits of a row by the depth: 30 bytes at 24 bits give 10. The
    // image rule counts depths below 8 as 4 bits and 24 as 32, so the same 30 bytes give 7, and 10
    // bytes at 1 bit give 20 instead of 80. Depth 3 counts as 4 bits in both.
    const Case cases[] = {
        {1, 10, 80, 20}, {2, 10, 40, 20}, {4, 10, 20, 20}, {3, 10, 20, 20}, {8, 64, 64, 64},
        {16, 64, 32, 32}, {24, 30, 10, 7}, {32, 64, 16, 16}, {4, 64, 128, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bpp << " bpp, stride " << c.stride);
        EXPECT_EQ(imqBlockWidth(c.bpp, c.stride), c.blockWidth);
        EXPECT_EQ(imqImageWidth(c.bpp, c.stride), c.imageWidth);
        // The block rule gives back its own stride for whole-byte rows.
        EXPECT_EQ(imqRowBytes(c.bpp, c.blockWidth), c.stride);
    }
}

TEST(ImqHeader, InfoComesFromTheHeaderAndNeedsItWhole)
{
    // Ten bytes per row at 4 bits give the width of 20, and the 70 data bytes are seven such rows.
    // The two palette words are reported as a count of 2.
    Bytes img = tools::writeImqWithData(4, 10, 7, 0x01, {0x11223344, 0x55667788}, Bytes(70, 0));
    u32 w = 0, h = 0, bpp = 0, pal = 0;
    ASSERT_TRUE(imqGetInfo(img.data(), img.size(), &w, &h, &bpp, &pal));
    EXPECT_EQ(w, 20u);
    EXPECT_EQ(h, 7u);
    EXPECT_EQ(bpp, 4u);
    EXPECT_EQ(pal, 2u);
    // Each result pointer may be null, so a caller can ask for one value or just test the header.
    EXPECT_TRUE(imqGetInfo(img.data(), img.size(), nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(imqIsImage(img.data(), img.size()));

    EXPECT_FALSE(imqGetInfo(nullptr, 0, &w, nullptr, nullptr, nullptr));
    EXPECT_FALSE(imqGetInfo(img.data(), 39, &w, nullptr, nullptr, nullptr)); // palette cut
    Bytes bad = img;
    bad[3] = 'X';
    EXPECT_FALSE(imqIsImage(bad.data(), bad.size()));
    EXPECT_FALSE(imqGetInfo(bad.data(), bad.size(), &w, nullptr, nullptr, nullptr));
}

// A picture with flat runs, repeated rows, both diagonals (in units of
// `unit` bytes) and a few recurring values.
Bytes picture(u32 stride, u32 rows, u32 unit)
{
    Bytes p(size_t(stride) * rows);
    for (u32 y = 0; y < rows; ++y)
        for (u32 x = 0; x < stride; ++x) {
            // Each quarter of a row suits another copy command. In the second, x + unit * y is the
            // same one unit further right in the row above; in the third, x - unit * y is the same
            // one unit further left. Row 4 is the first to copy its upper neighbour, so y - 1
            // always exists.
            u8 v;
            if (y % 5 == 4)
                v = p[size_t(y - 1) * stride + x]; // a copy of the row above
            else if (x < stride / 4)
                v = u8(7 * y); // flat run
            else if (x < stride / 2)
                v = u8((x + unit * y) * 13); // repeats above-right
            else if (x < 3 * stride / 4)
                v = u8((x + 1000 - unit * y) * 29); // repeats above-left
            else
                v = u8(((x * 31) ^ (y * 17)) % 3 * 40); // few values, scattered
            p[size_t(y) * stride + x] = v;
        }
    return p;
}

// Which command kinds a stream uses: 0 literal run, 1 pool repeat, 2-5 copies.
std::vector<bool> kindsUsed(const Bytes& stream)
{
    // A stream starts with the number of its command bytes in 16 bits. Zero there means that a
    // 32-bit count follows, so the commands begin at byte 6 instead of 2.
    u32 length = stream[0] | stream[1] << 8;
    size_t at = 2;
    if (length == 0) {
        length = stream[2] | stream[3] << 8 | stream[4] << 16 | stream[5] << 24;
        at = 6;
    }
    std::vector<bool> used(6);
    for (size_t i = at; i < at + length; ++i) {
        u8 c = stream[i];
        // The ranges are 0x00 to 0x0F for literal runs, 0x10 to 0xBF for pool repeats, then
        // sixteen values for each copy kind. So 0xC3 is kind 2, 0xD3 kind 3, 0xE2 kind 4 and 0xF0
        // kind 5.
        used[c < 16 ? 0 : c < 192 ? 1 : 2 + (c - 192) / 16] = true;
    }
    return used;
}

TEST(ImqStream, RoundTripsWithEveryCommandKind)
{
    struct Case {
        u32 unit, stride, rows;
    };
    // Strides that are and are not whole units, so the last unit of the
    // image is cut.
    const Case cases[] = {{2, 64, 40}, {4, 64, 40}, {2, 33, 21}, {4, 30, 17}, {4, 6, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "unit " << c.unit << " stride " << c.stride);
        Bytes pixels = picture(c.stride, c.rows, c.unit);
        Bytes stream = tools::imqEncodeStream(pixels, c.stride, c.unit);
        Bytes out(pixels.size(), 0xEE);
        EXPECT_EQ(imqDecodeUnits(stream.data(), stream.size(), c.unit, c.stride, out.data(), out.size()),
            ImqStreamStatus::Ok);
        EXPECT_EQ(out, pixels);
        // The 6-byte stride is too narrow to be relied on for all six kinds, so it is checked for
        // its pixels only.
        if (c.stride >= 30) {
            EXPECT_EQ(kindsUsed(stream), std::vector<bool>(6, true));
        }

        // The last argument asks for the 32-bit count even though these streams are short, so both
        // header forms decode to the same pixels.
        Bytes longForm = tools::imqEncodeStream(pixels, c.stride, c.unit, true);
        std::fill(out.begin(), out.end(), 0xEE);
        EXPECT_EQ(imqDecodeUnits(longForm.data(), longForm.size(), c.unit, c.stride, out.data(), out.size()),
            ImqStreamStatus::Ok);
        EXPECT_EQ(out, pixels);
    }
}

TEST(ImqStream, HandMadeCommands)
{
    // Stride 8 (four 2-byte units), two rows.
    const Bytes literals = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* name;
        Bytes commands;
        Bytes expected;
        ImqStreamStatus status;
    };
    // A literal or copy command handles its low four bits plus one units. In the second case 0x01
    // reads two literals, 0x10 repeats the newest (3 4), 0x11 the one before it (1 2), and 0xC3
    // copies the previous unit four times. In the third, 0xF0 takes 3 4 from above-right and 0xE2
    // then takes 1 to 6 from above-left. A reference outside what exists gives zeros and decoding
    // goes on; running out of input stops it.
    const Case cases[] = {
        {"four literals, then four units from the row above (k 1, n 4)", {0x03, 0xD3},
            {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4, 5, 6, 7, 8}, ImqStreamStatus::Ok},
        {"repeat the last literal read (16) and one further back (17)", {0x01, 0x10, 0x11, 0xC3},
            {1, 2, 3, 4, 3, 4, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}, ImqStreamStatus::Ok},
        {"above-right, then above-left", {0x03, 0xF0, 0xE2}, {1, 2, 3, 4, 5, 6, 7, 8, 3, 4, 1, 2, 3, 4, 5, 6},
            ImqStreamStatus::Ok},
        {"copy that overruns the end is cut", {0x00, 0xCF}, {1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2},
            ImqStreamStatus::Ok},
        {"row above on the first row reads as zero", {0xD0, 0x00, 0xC5},
            {0, 0, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2, 1, 2}, ImqStreamStatus::OutsideReferences},
        {"repeat before the literal pool reads as zero", {0x00, 0x11, 0xCD},
            {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ImqStreamStatus::OutsideReferences},
        {"commands run out", {0x00}, {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, ImqStreamStatus::Truncated},
        {"literals run out", {0x07, 0x07}, {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0}, ImqStreamStatus::Truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes stream = tools::imqRawStream(c.commands, literals);
        // Starts as zeros because a truncated stream leaves its tail unwritten and the whole
        // buffer is compared.
        Bytes out(16, 0);
        EXPECT_EQ(imqDecodeUnits(stream.data(), stream.size(), 2, 8, out.data(), out.size()), c.status);
        EXPECT_EQ(out, c.expected);
    }
}

TEST(ImqDecode, RowsOnlyWhenTheBlockMatches)
{
    const u32 stride = 20, rows = 6;
    Bytes pixels = picture(stride, rows, 2);
    tools::ImqImage img;
    img.bpp = 8;
    img.stride = stride;
    img.rows = rows;
    img.pixels = pixels;
    const Bytes streamed = tools::writeImq(img);
    img.stored = true;
    const Bytes stored = tools::writeImq(img);
    img.stored = false;
    img.unitBytes = 4;
    const Bytes wide = tools::writeImq(img);

    for (const Bytes* block : {&streamed, &stored, &wide}) {
        Bytes out(stride * rows, 0xEE);
        EXPECT_EQ(imqDecode(out.data(), out.size(), block->data(), block->size(), stride, rows), rows);
        EXPECT_EQ(out, pixels);
        // One thing is wrong in each call: the stride, the row count, one byte too little room
        // (119 for 120), and a block three bytes short. Each must give 0 rows, not a partial
        // picture.
        EXPECT_EQ(imqDecode(out.data(), out.size(), block->data(), block->size(), stride + 1, rows), 0u);
        EXPECT_EQ(imqDecode(out.data(), out.size(), block->data(), block->size(), stride, rows - 1), 0u);
        EXPECT_EQ(imqDecode(out.data(), out.size() - 1, block->data(), block->size(), stride, rows), 0u);
        EXPECT_EQ(imqDecode(out.data(), out.size(), block->data(), block->size() - 3, stride, rows), 0u);
    }

    // A stream that reaches before the image is refused here (block files
    // treat it as damage), though the unit decoder itself completes it.
    Bytes outside = tools::writeImqWithData(8, 4, 2, 0, {}, tools::imqRawStream({0xD3}, {}));
    Bytes out(8, 0xEE);
    EXPECT_EQ(imqDecode(out.data(), out.size(), outside.data(), outside.size(), 4, 2), 0u);
    // The 0xEE fill must be gone even though no rows are reported.
    EXPECT_EQ(out, Bytes(8, 0));
}

} // namespace
