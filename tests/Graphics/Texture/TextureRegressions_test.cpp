// Image files that once broke the texture path after the readers accepted
// them (regressions/README.md says what each did). Each goes through the pool
// and a first draw with the driver's S3TC and with the CPU block decoder:
// it is either refused or drawn with its own first texel, and the sanitizers
// see nothing.
#include "Graphics/DrawContext/DrawSceneFixture.h"

#include "Graphics/Texture/CGraTextureMgr.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using drawtest::kSize;
using drawtest::Rgba;

namespace {

std::vector<u8> regressionFile(const std::string& name)
{
    const char* source = std::getenv("VW_TEST_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/tests/Graphics/Texture/regressions/" + name,
        std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class TextureRegressions : public drawtest::DrawScene {
protected:
    void TearDown() override
    {
        unsetenv("VW_NO_S3TC");
        ctx.reset();
        DrawScene::TearDown();
    }
    // The whole target covered by the texture in white, point-sampled.
    void drawCovering(const RefPtr<CGraResource>& texture)
    {
        beginFrame(0xff000000u);
        gfxtest::recordCoveringQuad(*ctx, kSize, 1, texture);
        endFrame();
        ctx->textures[0].reset();
    }
};

} // namespace

TEST_F(TextureRegressions, EachFileIsRefusedOrDrawn)
{
    struct Case {
        const char* file;
        bool drawn;
        Rgba topLeft; // the first texel, where drawn
    };
    const float k55r = 82 / 255.f, k55g = 170 / 255.f, k55b = 173 / 255.f; // 565 colour 0x5555
    const Case cases[] = {
        {"fault1-bc-narrow/dxt1_1x1024.dds", true, {1, 0, 0, 1}},
        {"fault1-bc-narrow/dxt5_2x512.dds", true, {k55r, k55g, k55b, 0x55 / 255.f}},
        {"fault2-palette-short/min-selectpalette", false, {}},
        {"fault2-palette-short/plumtex_pal8_64x64_128b.tex", false, {}},
        {"fault3-staging-size/min-oom", false, {}},
        {"fault3-staging-size/plumtex_32bit_30000x30000_header_only.tex", false, {}},
        {"fault4-tiny-image/imq_1bpp_2x3_stored.imq", false, {}},
        {"fault4-tiny-image/min-imq-init", false, {}},
        {"fault5-palette-copy-kind/plumtex_pal8_65x65_kind2.tex", true, {1, 0, 0, 1}},
    };
    for (const char* s3tc : {"0", "1"}) {
        setenv("VW_NO_S3TC", s3tc, 1);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.file) + (s3tc[0] == '1' ? ", CPU block decoder" : ", driver S3TC"));
            const std::vector<u8> file = regressionFile(c.file);
            ASSERT_FALSE(file.empty()) << "missing test file";
            RefPtr<CGraResource> texture;
            g_textureMgr->createTextureFromImage(&texture, file.data(), file.size(), "regression");
            ASSERT_EQ(bool(texture), c.drawn);
            if (!texture)
                continue;
            drawCovering(texture);
            drawtest::expectNear(pixel(0, 0), c.topLeft, "first texel");
            texture->destroyImmediately = 1;
        }
    }
}
