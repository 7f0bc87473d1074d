/*
 * Feeds image files built in memory by the writers to createImageReader and checks the pixels,
 * palette, format code and sizes that come out, or that the file is refused. Most tests go through
 * decode(), which takes one reader from creation to freed buffers and copies the results into a
 * Decoded, so the checks need no live reader. A refusal is either a null reader or a failing
 * decode call, and the helper reports both as ok == false. The truncation test drives the reader
 * itself because it needs control over the input buffer.
 */
#include "Graphics/Image/CImageReader.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "writers/ImageWriters.h"
#include "writers/ImqWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

using tools::Bytes;

namespace {

// The defaults are what a test sees when no reader could be created. The tag is set as soon as a
// reader exists, the other fields only after its decode call, whether that worked or not.
struct Decoded {
    bool ok = false;
    std::string tag;
    u32 formatCode = 0;
    u32 bits = 0, width = 0, height = 0, paletteCount = 0, rowPitch = 0, kind = 0, dataSize = 0;
    Bytes pixels;
    Bytes palette;
};

Decoded decode(const Bytes& file)
{
    Decoded d;
    std::unique_ptr<CImageReader> r(createImageReader(file.data(), file.size(), "fixture"));
    if (!r)
        return d;
    d.tag = r->tag;
    void* px = nullptr;
    void* pal = nullptr;
    d.ok = r->decode(&px, &pal);
    if (d.ok) {
        d.pixels.assign(static_cast<u8*>(px), static_cast<u8*>(px) + r->pixelBytes());
        // A palette entry takes four bytes whatever its size in the file. Images without a palette
        // leave the pointer null and d.palette empty.
        if (pal)
            d.palette.assign(static_cast<u8*>(pal), static_cast<u8*>(pal) + r->paletteCount * 4);
    } else {
        // A failed decode must hand out no buffer, not even one of the two.
        EXPECT_EQ(px, nullptr);
        EXPECT_EQ(pal, nullptr);
    }
    // The caller owns both buffers and frees them with the allocator's own function; their
    // contents have been copied by now.
    jn::memory::free(px);
    jn::memory::free(pal);
    d.formatCode = r->formatCode;
    d.bits = r->bitsPerPixel;
    d.width = r->width;
    d.height = r->height;
    d.paletteCount = r->paletteCount;
    d.rowPitch = r->rowPitch;
    d.kind = r->kind;
    d.dataSize = r->dataSize;
    return d;
}

// Test bytes that wrap at 256. The i >> 5 term keeps the pattern from repeating every 256 bytes:
// with seed 0, byte 0 is 0 but byte 256 is 8, so data moved by that distance still shows up as a
// mismatch.
Bytes ramp(size_t n, u8 seed = 0)
{
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<u8>(seed + i * 7 + (i >> 5));
    return b;
}

} // namespace

TEST(ImageReaders, TgaKindsComeOutTopRowFirst)
{
    // 3 wide, 2 high; top row first in the source.
    Bytes bgra = ramp(3 * 2 * 4);
    Decoded t32 = decode(tools::writeTga32(3, 2, bgra));
    ASSERT_TRUE(t32.ok);
    EXPECT_EQ(t32.tag, "tga");
    EXPECT_EQ(t32.formatCode, 0x2000001u);
    EXPECT_EQ(t32.pixels, bgra);

    Decoded withId = decode(tools::writeTga32(3, 2, bgra, 5));
    ASSERT_TRUE(withId.ok) << "the image ID is skipped";
    EXPECT_EQ(withId.pixels, bgra);

    Decoded grey = decode(tools::writeTgaGrey(2, 2, {10, 20, 30, 40}));
    ASSERT_TRUE(grey.ok);
    // Each grey byte is copied to three channels, and the fourth byte is 0, not 255.
    EXPECT_EQ(grey.pixels, (Bytes{10, 10, 10, 0, 20, 20, 20, 0, 30, 30, 30, 0, 40, 40, 40, 0}));

    for (int entryBits : {24, 32}) {
        SCOPED_TRACE(entryBits);
        Decoded m = decode(tools::writeTgaMapped(2, 1, {1, 0}, {0x44332211u, 0x88776655u}, entryBits));
        ASSERT_TRUE(m.ok);
        EXPECT_EQ(m.formatCode, 0x800001u);
        EXPECT_EQ(m.paletteCount, 2u);
        EXPECT_EQ(m.pixels, (Bytes{1, 0}));
        // Entries are 32-bit words with the lowest byte first, so 0x44332211 comes out as 11 22 33
        // 44. A 24-bit entry has no room for the top byte, and the reader fills in 0xFF.
        u8 alpha0 = entryBits == 32 ? 0x44 : 0xFF;
        u8 alpha1 = entryBits == 32 ? 0x88 : 0xFF;
        EXPECT_EQ(m.palette, (Bytes{0x11, 0x22, 0x33, alpha0, 0x55, 0x66, 0x77, alpha1}));
    }
}

TEST(ImageReaders, DdsSizesCoverPartialBlocks)
{
    Bytes bc1 = tools::solidBc1(100, 60, 255, 0, 0);
    ASSERT_EQ(bc1.size(), 25u * 15 * 8);
    Decoded d = decode(tools::writeDds(100, 60, "DXT1", bc1));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.formatCode, 0x400002u);
    EXPECT_EQ(d.pixels, bc1);

    // Sizes round up to whole 4 x 4 blocks: 5 x 3 takes 2 x 1 blocks of 16 bytes, 32 in all.
    // Rounding down would give 1 x 0 blocks and no data.
    Bytes odd(((5 + 3) / 4) * ((3 + 3) / 4) * 16, 0x5A);
    Decoded d5 = decode(tools::writeDds(5, 3, "DXT5", odd));
    ASSERT_TRUE(d5.ok);
    EXPECT_EQ(d5.formatCode, 0x800003u);
    EXPECT_EQ(d5.pixels.size(), odd.size());

    Bytes rgba = ramp(4 * 2 * 4);
    Decoded d32 = decode(tools::writeDds(4, 2, "", rgba));
    ASSERT_TRUE(d32.ok);
    EXPECT_EQ(d32.formatCode, 0x2000001u);
    EXPECT_EQ(d32.pixels, rgba);

    // Sixteen bytes are enough for the one 4 x 4 block, so the refusal is about the format and not
    // the size.
    EXPECT_FALSE(decode(tools::writeDds(4, 4, "ATI2", Bytes(16))).ok);
}

TEST(ImageReaders, ContainerKindsAndPadding)
{
    Bytes pixels = ramp(1000, 3);
    for (int compression : {0, 1, 2}) {
        SCOPED_TRACE(compression);
        Decoded d = decode(tools::writePlumTex(0x2000001, 10, 25, 0, 40, {}, pixels, compression));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.tag, "pmtx");
        // 10 x 25 pixels of four bytes are 1000 bytes. The size and the output both include the
        // padding up to 1024, so only the first 1000 bytes are compared with the source.
        EXPECT_EQ(d.dataSize, 1024u);
        ASSERT_EQ(d.pixels.size(), 1024u);
        EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), d.pixels.begin()));
    }
    std::vector<u32> pal(256, 0x01020304u);
    Decoded d = decode(tools::writePlumTex(0x800001, 16, 8, 1, 16, pal, Bytes(128, 9), 0));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.paletteCount, 256u) << "a palette byte of 0xFF means 256";
    EXPECT_EQ(d.kind, 1u);

    Bytes bad = tools::writePlumTex(0x2000001, 1, 1, 0, 4, {}, Bytes(4), 0);
    bad[37] = 3;
    EXPECT_FALSE(decode(bad).ok);
}

TEST(ImageReaders, ContainerRefusesPixelDataShortOfItsImage)
{
    const std::vector<u32> pal(2, 0xFF0000FFu);
    // The needed size follows from the format. BC1 at 1 x 1024 has 256 blocks of 8 bytes, 2048 in
    // all, while counting half a byte per pixel would wrongly accept 512. The 30000 x 30000 image
    // needs 3,600,000,000 bytes, more than a signed 32-bit value can hold. In the kind cases 16
    // bytes fill 4 x 4 indices, so only the kind decides.
    struct Case {
        const char* what;
        Bytes file;
        bool ok;
    } cases[] = {
        {"8-bit indices, 128 bytes for 64 x 64", tools::writePlumTex(0x800001, 64, 64, 0, 64, pal, Bytes(128), 0), false},
        {"8-bit indices, all 4096 bytes", tools::writePlumTex(0x800001, 64, 64, 0, 64, pal, Bytes(4096), 0), true},
        {"palette over code 0, read as nibbles", tools::writePlumTex(0, 3, 255, 0, 2, pal, Bytes(96), 0), false},
        {"32-bit 30000 x 30000, header only", tools::writePlumTex(0x2000001, 30000, 30000, 0, 0, {}, {}, 0), false},
        {"BC1 1 x 1024 in 512 bytes", tools::writePlumTex(0x400002, 1, 1024, 0, 8, {}, Bytes(512), 0), false},
        {"BC1 1 x 1024 in whole blocks", tools::writePlumTex(0x400002, 1, 1024, 0, 8, {}, Bytes(2048), 0), true},
        {"kind 2", tools::writePlumTex(0x800001, 4, 4, 2, 4, pal, Bytes(16), 0), true},
        {"kind 3", tools::writePlumTex(0x800001, 4, 4, 3, 4, pal, Bytes(16), 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(decode(c.file).ok, c.ok);
    }
}

TEST(ImageReaders, ImqWidthFormatAndPalette)
{
    // The width comes from the 64-byte stride: 4 bits give 64 * 8 / 4 = 128 pixels. Depths 12 and
    // 15 take two bytes per pixel like 16, hence 32. Eight bits without a palette still decode,
    // but with the format code 0xFFFFFFFF.
    struct Case {
        u8 bpp;
        bool palette;
        u32 width;
        u32 code;
    } cases[] = {
        {4, true, 128, 0x400001},
        {8, true, 64, 0x800001},
        {8, false, 64, 0xFFFFFFFF},
        {16, false, 32, 0x1000001},
        {15, false, 32, 0x1000002},
        {12, false, 32, 0x1000003},
        {32, false, 16, 0x2000001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.bpp));
        tools::ImqImage img;
        img.bpp = c.bpp;
        img.stride = 64;
        img.rows = 3;
        // The pixels are written compressed, so comparing them below also tests the unpacking.
        img.stored = false;
        img.pixels = ramp(64 * 3, c.bpp);
        if (c.palette)
            img.palette.assign(c.bpp <= 4 ? 16 : 256, 0xFF00FF00u);
        Decoded d = decode(tools::writeImq(img));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.formatCode, c.code);
        EXPECT_EQ(d.pixels, img.pixels);
    }
}

TEST(ImageReaders, ImqRefusals)
{
    auto imq = [](u8 bpp, u16 stride, u16 rows, bool stored) {
        tools::ImqImage img;
        img.bpp = bpp;
        img.stride = stride;
        img.rows = rows;
        img.stored = stored;
        img.pixels.assign(static_cast<size_t>(stride) * rows, 1);
        return tools::writeImq(img);
    };
    // At 8 bits a byte is a pixel, so this is one pixel over the limit.
    EXPECT_FALSE(decode(imq(8, 4097, 1, true)).ok) << "wider than 4096";
    EXPECT_FALSE(decode(imq(24, 12, 2, false)).ok) << "compressed 24-bit is not decoded";
    // The same image decodes when stored, which shows that the compression alone caused the
    // refusal above.
    EXPECT_TRUE(decode(imq(24, 12, 2, true)).ok);
    Bytes cut = imq(8, 16, 4, true);
    cut.resize(cut.size() - 1);
    EXPECT_FALSE(decode(cut).ok);
}

TEST(ImageReaders, TruncatedFilesFailInsteadOfOverReading)
{
    std::vector<Bytes> files = {
        tools::writeTga32(8, 8, ramp(256)),
        tools::writeTgaMapped(4, 4, Bytes(16, 1), std::vector<u32>(2, 7u), 32),
        tools::writeDds(8, 8, "DXT1", tools::solidBc1(8, 8, 1, 2, 3)),
        tools::writePlumTex(0x2000001, 8, 8, 0, 32, {}, ramp(256), 0),
        tools::writePlumTex(0x2000001, 8, 8, 0, 32, {}, ramp(256), 2),
    };
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(i);
        // Half the file and one byte short: the second cut leaves the header whole and must be
        // caught by the size of the data.
        for (size_t cut : {files[i].size() / 2, files[i].size() - 1}) {
            // An exact-size heap copy, so reading past it is caught.
            std::unique_ptr<u8[]> copy(new u8[cut]);
            std::memcpy(copy.get(), files[i].data(), cut);
            std::unique_ptr<CImageReader> r(createImageReader(copy.get(), cut, "cut"));
            // Refusing the cut file at creation is as good as failing in decode.
            if (!r)
                continue;
            void* px = nullptr;
            void* pal = nullptr;
            EXPECT_FALSE(r->decode(&px, &pal));
            // Nothing here frees the outputs, so a buffer left behind by a failed decode would
            // also leak.
            EXPECT_EQ(px, nullptr);
        }
    }
    EXPECT_EQ(createImageReader(nullptr, 0, "none"), nullptr);
    Bytes depth24 = tools::writeTga32(1, 1, Bytes(4));
    // Byte 16 of a TGA header is the pixel depth. A true-colour file of 24 bits gets no reader at
    // all.
    depth24[16] = 24;
    EXPECT_EQ(createImageReader(depth24.data(), depth24.size(), "x"), nullptr);
    // An image without rows or columns has nothing to decode.
    for (Bytes empty : {tools::writeTga32(0, 4, {}), tools::writeTgaGrey(4, 0, {})}) {
        std::unique_ptr<CImageReader> r(createImageReader(empty.data(), empty.size(), "empty"));
        if (!r)
            continue;
        void* px = nullptr;
        void* pal = nullptr;
        EXPECT_FALSE(r->decode(&px, &pal));
        EXPECT_EQ(px, nullptr);
    }
}
