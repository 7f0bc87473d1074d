#include "Graphics/support/GraTestEnv.h"

#include "Core/Task/TaskMgr.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "Host/d3d10/GfxReadback.h"
#include "writers/ImageWriters.h"

#include <gtest/gtest.h>

namespace {

class TextureOnGL : public gfxtest::GraTest {
protected:
    void SetUp() override
    {
        GraTest::SetUp();
        ASSERT_TRUE(start());
        ASSERT_NE(g_textureMgr, nullptr);
    }
    void TearDown() override
    {
        // Released textures go back to the pool a few frames later.
        for (int frame = 0; g_taskMgr && frame < 10; ++frame)
            g_taskMgr->runAll();
        GraTest::TearDown();
    }
};

} // namespace

TEST_F(TextureOnGL, ImageFilesUploadTheirPixels)
{
    tools::Bytes bgra;
    for (int i = 0; i < 8 * 4; ++i) {
        u8 px[4] = {static_cast<u8>(i * 3), static_cast<u8>(255 - i), static_cast<u8>(i * 7), 200};
        bgra.insert(bgra.end(), px, px + 4);
    }
    tools::Bytes tga = tools::writeTga32(8, 4, bgra);
    RefPtr<CGraResource> t;
    g_textureMgr->createTextureFromImage(&t, tga.data(), tga.size(), "tex");
    ASSERT_TRUE(t);
    auto* tex = static_cast<CGraTexture*>(t.get());
    ASSERT_NE(tex->deviceTexture, nullptr);
    ASSERT_NE(*tex->getView(), nullptr);
    EXPECT_EQ(host::test::readTexturePixels(tex->deviceTexture), bgra);

    // A palette texture's row copy is an RGBA texture of its own.
    tools::Bytes mapped = tools::writeTgaMapped(2, 1, {0, 1}, {0xFF0000FFu, 0xFF00FF00u}, 32);
    RefPtr<CGraResource> p;
    g_textureMgr->createTextureFromImage(&p, mapped.data(), mapped.size(), "pal");
    ASSERT_TRUE(p);
    auto* pt = static_cast<CGraTexture*>(p.get());
    pt->selectPalette(0);
    ASSERT_NE(*pt->getView(), nullptr);
    auto* copy = static_cast<CGraTexture*>(pt->paletteCopies.at(0).texture.get());
    EXPECT_EQ(host::test::readTexturePixels(copy->deviceTexture), (std::vector<u8>{255, 0, 0, 255, 0, 255, 0, 255}));

    // Block-compressed data is accepted by the device whether or not it has S3TC.
    tools::Bytes dds = tools::writeDds(100, 60, "DXT1", tools::solidBc1(100, 60, 0, 0, 255));
    RefPtr<CGraResource> bc;
    g_textureMgr->createTextureFromImage(&bc, dds.data(), dds.size(), "bc");
    ASSERT_TRUE(bc);
    EXPECT_NE(*static_cast<CGraTexture*>(bc.get())->getView(), nullptr);
}

TEST_F(TextureOnGL, NoDeviceTextureReadsMoreThanItsPixels)
{
    // 4-bit pixels without a palette map onto R8, a byte per texel: the
    // device would read twice the bytes the image has.
    const tools::Bytes nibbles = tools::writePlumTex(0x400001, 64, 64, 0, 32, {}, tools::Bytes(2048, 0x12), 0);
    RefPtr<CGraResource> t;
    g_textureMgr->createTextureFromImage(&t, nibbles.data(), nibbles.size(), "nibbles");
    ASSERT_TRUE(t);
    EXPECT_EQ(static_cast<CGraTexture*>(t.get())->deviceTexture, nullptr);
    EXPECT_EQ(*static_cast<CGraTexture*>(t.get())->getView(), nullptr);

    // The same bytes as 8-bit R8 pixels back their texture.
    const tools::Bytes bytes = tools::writePlumTex(0x800001, 64, 32, 0, 64, {}, tools::Bytes(2048, 0x12), 0);
    RefPtr<CGraResource> r8;
    g_textureMgr->createTextureFromImage(&r8, bytes.data(), bytes.size(), "bytes");
    ASSERT_TRUE(r8);
    EXPECT_NE(*static_cast<CGraTexture*>(r8.get())->getView(), nullptr);
}
