/*
 * Exercises the texture manager on the CPU alone: how pool objects are handed out and come back,
 * how palette rows expand into copies, how byte sizes follow the format, and which image files are
 * refused. The fixture puts a fresh task manager and texture manager into the globals for each
 * test, and its helpers make textures through them. Frames are played by calling runAll, which
 * drives deferred releases, and sweep, which ages palette copies. The checks then read the pool's
 * free count, the texture fields and the pixel memory directly.
 */
#include "Graphics/Texture/CGraTextureMgr.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "Core/Task/TaskMgr.h"
#include "Graphics/Texture/TextureFormats.h"
#include "writers/ImageWriters.h"
#include "writers/ImqWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The pool's bookkeeping needs no device: textures made without one keep
// their CPU data and simply have no view.
class TexturePool : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_taskMgr = new TaskMgr();
        g_textureMgr = new CGraTextureMgr();
    }
    void TearDown() override
    {
        // Texture references local to a test body are gone by now, so their releases are already
        // pending. Both managers have to stay alive while these frames run.
        for (int frame = 0; frame < 10; ++frame)
            g_taskMgr->runAll(); // let deferred releases finish
        delete g_textureMgr;
        g_textureMgr = nullptr;
        delete g_taskMgr;
        g_taskMgr = nullptr;
    }

    // Null pixels still give the texture storage of its own. The result is an empty reference once
    // the pool has nothing left to hand out.
    RefPtr<CGraResource> rgbaTexture(int w, int h)
    {
        RefPtr<CGraResource> t;
        g_textureMgr->createTextureNoPalette(&t, nullptr, w, h, 0, texture_format::kBgra8, 0, "t", 3, 0, 0);
        return t;
    }

    // A palette texture over caller buffers (taken over by the texture).
    RefPtr<CGraResource> paletteTexture(u32 code, int w, int h, const std::vector<u8>& px, const std::vector<u32>& pal)
    {
        // Ownership passes to the texture, so both buffers come from the engine's allocator and
        // are not freed here. The palette is counted in 32-bit entries in the call, but in bytes
        // for the allocation.
        void* p = jn::memory::alloc(static_cast<u32>(px.size()), 16);
        void* q = jn::memory::alloc(static_cast<u32>(pal.size() * 4), 16);
        std::memcpy(p, px.data(), px.size());
        std::memcpy(q, pal.data(), pal.size() * 4);
        RefPtr<CGraResource> t;
        g_textureMgr->createTexture(&t, p, q, static_cast<u32>(pal.size()), w, h, 0, code, 0, "pal", 3, 1, 0, 0, 0);
        return t;
    }

    // Selecting the row is what makes its expanded copy, so that has to come before the lookup.
    // Returns null when the row got no copy; otherwise the pointer belongs to the copy and lasts
    // no longer than it.
    static const u32* copyPixels(CGraResource* t, i32 row)
    {
        auto* tex = static_cast<CGraTexture*>(t);
        tex->selectPalette(row);
        auto it = tex->paletteCopies.find(row);
        if (it == tex->paletteCopies.end() || !it->second.texture)
            return nullptr;
        return static_cast<const u32*>(it->second.texture->pixels);
    }
};

} // namespace

TEST_F(TexturePool, HandsOutItsObjectsThenNothing)
{
    std::vector<RefPtr<CGraResource>> held;
    held.reserve(CGraTextureMgr::kUsable);
    for (u32 i = 0; i < CGraTextureMgr::kUsable; ++i) {
        held.push_back(rgbaTexture(1, 1));
        ASSERT_TRUE(held.back()) << i;
    }
    EXPECT_FALSE(rgbaTexture(1, 1)) << "the last object is never handed out";
    // Each texture is marked to skip the deferred release, so clearing the vector refills the pool
    // without a single frame being run.
    for (auto& t : held)
        t->destroyImmediately = 1;
    held.clear();
    EXPECT_EQ(g_textureMgr->freeCount(), CGraTextureMgr::kUsable);
}

TEST_F(TexturePool, ReleasedTextureLivesTenFramesThenReturns)
{
    RefPtr<CGraResource> t = rgbaTexture(4, 4);
    // The raw pointer holds no reference. It can still be read after the reset because the object
    // itself belongs to the pool, which keeps it for reuse.
    CGraResource* raw = t.get();
    const u32 freeBefore = g_textureMgr->freeCount();
    t.reset();
    for (int frame = 1; frame <= 9; ++frame)
        g_taskMgr->runAll();
    EXPECT_NE(raw->pixels, nullptr) << "still intact at the ninth frame";
    EXPECT_EQ(g_textureMgr->freeCount(), freeBefore);
    g_taskMgr->runAll();
    EXPECT_EQ(raw->pixels, nullptr);
    EXPECT_EQ(g_textureMgr->freeCount(), freeBefore + 1);
}

TEST_F(TexturePool, PaletteRowsExpandThroughTheirPalette)
{
    std::vector<u32> pal(32);
    for (u32 i = 0; i < pal.size(); ++i)
        pal[i] = 0x01000000u * i + i;
    // 4-bit: the low nibble is the left pixel; the stream runs on across rows.
    RefPtr<CGraResource> four = paletteTexture(texture_format::kIndexed4, 3, 2, {0x21, 0x43, 0x65}, pal);
    // With width 3, the bytes 0x21 0x43 0x65 give indices 1, 2, 3 for the first line of pixels and
    // 4, 5, 6 for the second, which therefore starts in the high nibble of the middle byte.
    const u32* row0 = copyPixels(four.get(), 0);
    ASSERT_NE(row0, nullptr);
    EXPECT_EQ(std::vector<u32>(row0, row0 + 6), (std::vector<u32>{pal[1], pal[2], pal[3], pal[4], pal[5], pal[6]}));
    const u32* row1 = copyPixels(four.get(), 1);
    ASSERT_NE(row1, nullptr);
    EXPECT_EQ(row1[0], pal[17]) << "row n starts at entry n x 16";

    // 8-bit indices past the palette read as 0 instead of past its end.
    RefPtr<CGraResource> eight = paletteTexture(texture_format::kIndexed8, 2, 1, {5, 200}, pal);
    // Palette row 1 adds 16 to each index: 5 becomes entry 21, while 200 becomes 216, beyond the
    // 32 entries.
    const u32* e = copyPixels(eight.get(), 1);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e[0], pal[21]);
    EXPECT_EQ(e[1], 0u);
}

TEST_F(TexturePool, PaletteCopyGoesOnThe601stSweepAfterItsLastUse)
{
    RefPtr<CGraResource> t = paletteTexture(texture_format::kIndexed8, 1, 1, {0}, std::vector<u32>(16, 7));
    auto* tex = static_cast<CGraTexture*>(t.get());
    ASSERT_NE(copyPixels(t.get(), 0), nullptr);
    for (int i = 0; i < 600; ++i)
        g_textureMgr->sweep();
    // The map is checked directly, since copyPixels would select the row again.
    EXPECT_EQ(tex->paletteCopies.count(0), 1u);
    g_textureMgr->sweep();
    EXPECT_EQ(tex->paletteCopies.count(0), 0u);
}

TEST_F(TexturePool, SizesFollowTheFormat)
{
    // BC sizes come from power-of-two dimensions, but never below the whole
    // 4x4 blocks the device reads; the device pitch from whole blocks.
    struct BcCase {
        u32 code;
        int w, h;
        u32 computed, pitch;
    } bcCases[] = {
        {texture_format::kBc1, 100, 60, 4096, 200},
        {texture_format::kBc1, 1, 1024, 2048, 8},
        {texture_format::kBc3, 2, 512, 2048, 16},
        {texture_format::kBc2, 1, 1, 16, 16},
    };
    // For 100x60 BC1 the size is 128 x 64 at half a byte per texel, 4096, and the pitch is 25
    // blocks of 8 bytes, 200. For 1x1024 the same rule gives only 512, so the 256 whole blocks of
    // 8 bytes decide it with 2048.
    for (const BcCase& c : bcCases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // The caller's buffer, taken over: sized as the device reads it.
        void* p = jn::memory::alloc(c.computed, 256);
        RefPtr<CGraResource> bc;
        g_textureMgr->createTextureNoPalette(&bc, p, c.w, c.h, 0, c.code, 0, "bc", 3, 1, 0);
        ASSERT_TRUE(bc);
        auto* tex = static_cast<CGraTexture*>(bc.get());
        EXPECT_EQ(tex->computedSize(), c.computed);
        EXPECT_EQ(tex->devicePitch(), c.pitch);
        // The call passes 0 as the kind, yet a block-compressed code ends up as kind 2.
        EXPECT_EQ(tex->kind, 2u);
    }

    // A palette row's copy is plain 32-bit whatever the kind of its texture.
    void* indices = jn::memory::alloc(65 * 65, 16);
    std::memset(indices, 1, 65 * 65);
    void* palette = jn::memory::alloc(16 * 4, 16);
    std::memset(palette, 0x7F, 16 * 4);
    RefPtr<CGraResource> indexed;
    g_textureMgr->createTexture(&indexed, indices, palette, 16, 65, 65, 0, texture_format::kIndexed8, 2, "k2", 3, 1, 0,
        0, 0);
    ASSERT_TRUE(indexed);
    ASSERT_NE(copyPixels(indexed.get(), 0), nullptr);
    auto* copy = static_cast<CGraTexture*>(static_cast<CGraTexture*>(indexed.get())->paletteCopies.at(0).texture.get());
    EXPECT_EQ(copy->kind, 0u);
    // That is 16900 bytes: neither 65 is rounded up to a power of two here.
    EXPECT_EQ(copy->computedSize(), 65u * 65 * 4);

    // A byte size above the computed size copies only the computed size.
    std::vector<u8> src(64, 0xAB);
    RefPtr<CGraResource> small;
    // Four texels of four bytes make 16, so bytes 0 to 15 come from the source although 64 are
    // offered. The vector keeps its memory, because this call copies the pixels instead of taking
    // them over.
    g_textureMgr->createTextureNoPalette(&small, src.data(), 2, 2, 64, texture_format::kBgra8, 0, "s", 0, 0, 0);
    ASSERT_TRUE(small);
    EXPECT_EQ(static_cast<const u8*>(small->pixels)[15], 0xAB);
    EXPECT_EQ(static_cast<const u8*>(small->pixels)[16], 0) << "the rest of the 256-byte buffer stays clear";

    EXPECT_EQ(texture_format::deviceFormat(0x1800001), dxgi::DXGI_FORMAT_UNKNOWN) << "24 bits has no table";
    EXPECT_EQ(texture_format::deviceFormat(0x2000009), dxgi::DXGI_FORMAT_UNKNOWN);
}

TEST_F(TexturePool, ImagesWithNeitherDeviceFormatNorPaletteMakeNoTexture)
{
    tools::ImqImage imq;
    imq.bpp = 8;
    imq.stride = 4;
    imq.rows = 2;
    imq.stored = true;
    imq.pixels.assign(8, 1);
    const tools::Bytes imqPlain = tools::writeImq(imq);
    // The same pixels are written once before and once after the palette is set, so the palette is
    // the only difference between the two files. Two entries are enough for the pixels' index 1.
    imq.palette.assign(2, 0xFF00FF00u);
    const tools::Bytes imqIndexed = tools::writeImq(imq);
    struct Case {
        const char* what;
        tools::Bytes file;
        bool made;
    } cases[] = {
        {"8-bit IMQ without palette (code -1)", imqPlain, false},
        {"container of code 0", tools::writePlumTex(0, 4, 4, 0, 16, {}, tools::Bytes(64, 3), 0), false},
        {"container of 162 bits", tools::writePlumTex(0x0A200001, 2, 2, 0, 81, {}, tools::Bytes(81, 3), 0), false},
        {"8-bit IMQ with palette", imqIndexed, true},
        {"32-bit container", tools::writePlumTex(texture_format::kBgra8, 4, 4, 0, 16, {}, tools::Bytes(64, 3), 0), true},
    };
    // The code 0 container has the dimensions and payload of the accepted 32-bit one, so only its
    // code can be the cause of the refusal.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RefPtr<CGraResource> t;
        g_textureMgr->createTextureFromImage(&t, c.file.data(), c.file.size(), "img");
        EXPECT_EQ(bool(t), c.made);
    }
}

TEST_F(TexturePool, ImqImagesOfOddBitsKeepTheirLastRows)
{
    // Texels of 9 to 15 bits are 16-bit units, of 17 to 31 bits 32-bit ones:
    // the texture takes all of them, not the image's bits' worth.
    for (u8 bpp : {12, 15, 16, 24, 32}) {
        SCOPED_TRACE(int(bpp));
        tools::ImqImage imq;
        imq.bpp = bpp;
        imq.stride = 16;
        imq.rows = 4;
        imq.stored = true;
        // The 64 bytes hold 32 units of 16 bits. Counted at 12 bits each they would come to 48
        // bytes, and the last 16-byte row would be lost. The values 1 to 64 are distinct and never
        // zero, so a missing tail shows.
        for (int i = 0; i < 64; ++i)
            imq.pixels.push_back(u8(i + 1));
        const tools::Bytes file = tools::writeImq(imq);
        RefPtr<CGraResource> t;
        g_textureMgr->createTextureFromImage(&t, file.data(), file.size(), "imq");
        ASSERT_TRUE(t);
        const u8* px = static_cast<const u8*>(t->pixels);
        EXPECT_EQ(std::vector<u8>(px, px + 64), imq.pixels);
    }
}
