// A line of English and a line of Japanese drawn through the screen view on
// the device, read back and compared with the same glyph quads composited in
// software. Set VW_TEXT_SCREENSHOT to a file name to keep the read-back as a
// TGA for a look.
#include "GlyphCompositor.h"
#include "framework/Screen/support/ScreenTestEnv.h"

#include "Graphics/CGraRenderTargetWin.h"
#include "Host/d3d10/D3D10Device.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "writers/ImageWriters.h"
#include "writers/PlfWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

const char* const kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kJapaneseFont = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const char* const kEnglish = "The lantern flickers.";
// "The lantern went out." in Japanese.
const char* const kJapanese = "\xE6\x98\x8E\xE3\x81\x8B\xE3\x82\x8A\xE3\x81\x8C\xE6\xB6\x88\xE3\x81\x88\xE3\x81"
                              "\x9F\xE3\x80\x82";

constexpr int kWidth = 960;
constexpr int kHeight = 544;

class TextOnGL : public screentest::ScreenTest {
protected:
    void SetUp() override
    {
        if (!std::filesystem::exists(kLatinFont) || !std::filesystem::exists(kJapaneseFont))
            GTEST_SKIP() << "the DejaVu and Noto CJK font packages are not installed";
        ScreenTest::SetUp();
        if (HasFatalFailure())
            return;
        std::string why;
        ASSERT_TRUE(tools::renderPlfAtlas({{kLatinFont, 0}, {kJapaneseFont, 0}},
            tools::codePointsOf(std::string(kEnglish) + kJapanese), 64, 64, 512, atlas, &why))
            << why;
        std::vector<u32> rgba(atlas.bgra.size() / 4);
        for (size_t i = 0; i < rgba.size(); ++i) {
            const std::uint8_t* p = &atlas.bgra[i * 4];
            rgba[i] = u32(p[2]) | u32(p[1]) << 8 | u32(p[0]) << 16 | u32(p[3]) << 24;
        }
        fontTexture = texture(atlas.width, atlas.height, rgba);
        ASSERT_TRUE(fontTexture);
        colour.createColor(0, kWidth, kHeight);
        readTexture = colour.makeSampleable(kWidth, kHeight);
        ASSERT_NE(readTexture, nullptr);
        depth.createDepth(0, kWidth, kHeight);
    }
    void TearDown() override
    {
        d3d10::safeRelease(readTexture);
        colour.release();
        depth.release();
        fontTexture = nullptr;
        ScreenTest::TearDown();
    }

    // One frame of the manager's windows on black; the red channel of every
    // pixel (the glyphs are white).
    std::vector<std::uint8_t> drawFrame(CMessageWindowMgr& mgr)
    {
        ctx->reset();
        ctx->sortType = 2;
        ctx->setColorTarget(&colour, 0);
        ctx->setDepthTarget(&depth);
        ctx->setViewport(0, 0, kWidth, kHeight);
        ctx->clearColor = 0xFF000000u;
        ctx->clearDepth = 1.f;
        ctx->clearStencil = 0;
        ctx->setClearFlags(1, 1);
        ctx->beginPass();
        mgr.draw();
        ctx->endPass();
        ctx->execute();
        const std::vector<std::uint8_t> bgra = host::test::readTexturePixels(readTexture);
        if (const char* keep = std::getenv("VW_TEXT_SCREENSHOT")) {
            const tools::Bytes tga = tools::writeTga32(kWidth, kHeight, bgra);
            std::ofstream(keep, std::ios::binary).write(reinterpret_cast<const char*>(tga.data()), std::streamsize(tga.size()));
        }
        std::vector<std::uint8_t> red;
        for (size_t i = 2; i < bgra.size(); i += 4)
            red.push_back(bgra[i]);
        return red;
    }

    tools::PlfAtlas atlas;
    RefPtr<CGraResource> fontTexture;
    CGraRenderTarget colour;
    CGraRenderTarget depth;
    d3d10::ID3D10Texture2D* readTexture = nullptr;
};

// Pixels of at least half ink in a rectangle of a 960-wide image.
int inkIn(const std::vector<std::uint8_t>& image, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            n += image[size_t(y) * kWidth + size_t(x)] >= 128;
    return n;
}

} // namespace

TEST_F(TextOnGL, EnglishAndJapaneseLinesMatchTheirSoftwareComposite)
{
    const tools::Bytes file = tools::writePlf(atlas.font);
    CMessageWindowMgr mgr;
    ASSERT_TRUE(mgr.setFontData(0, file.data() + 32, file.size() - 32));
    mgr.fonts[0]->setTexture(fontTexture.get());
    mgr.createTextWindowWithText(0, 0.5f, 1.0f, 1.0f, 0, 0, 0, kEnglish, 100.0f, 200.0f);
    mgr.createTextWindowWithText(0, 0.5f, 1.0f, 1.0f, 0, 0, 0, kJapanese, 100.0f, 260.0f);
    mgr.update();
    const std::vector<std::uint8_t> shown = drawFrame(mgr);
    ASSERT_EQ(shown.size(), size_t(kWidth) * kHeight);

    texttest::Screen golden;
    const texttest::Atlas a{atlas.width, atlas.height, &atlas.bgra};
    for (const GlyphQuad& q : mgr.glyphQuads)
        golden.draw(q, a);

    // Filtering differs (the device samples linearly), so compare ink: the
    // same amount in each line, nothing elsewhere, and pixels that agree.
    struct Band {
        const char* name;
        int y0, y1;
    };
    for (const Band b : {Band{"English", 200, 232}, Band{"Japanese", 260, 292}}) {
        SCOPED_TRACE(b.name);
        const int want = golden.inkIn(0, b.y0, kWidth, b.y1);
        const int got = inkIn(shown, 0, b.y0, kWidth, b.y1);
        EXPECT_GT(want, 300);
        EXPECT_NEAR(got, want, want / 10);
    }
    EXPECT_EQ(inkIn(shown, 0, 0, kWidth, 195), 0);
    EXPECT_EQ(inkIn(shown, 0, 297, kWidth, kHeight), 0);

    int far = 0;
    long long total = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const int d = std::abs(int(shown[i]) - int(golden.ink[i]));
        total += d;
        far += d > 128;
    }
    EXPECT_LT(double(total) / double(shown.size()), 2.0);
    EXPECT_LT(far, golden.inkIn(0, 0, kWidth, kHeight) / 10);
}
