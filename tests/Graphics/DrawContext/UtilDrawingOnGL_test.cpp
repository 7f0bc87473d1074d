// The utility programs on the device: filled rectangles in every blend
// preset over a known background, and the outline filter around glyph-like
// shapes.
#include "Graphics/DrawContext/DrawSceneFixture.h"

#include "Core/Task/TaskMgr.h"
#include "Graphics/CShaderProgram.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "Graphics/Util/GraUtilDrawRect.h"
#include "writers/ImageWriters.h"

#include <algorithm>
#include <cstring>
#include <vector>

using drawtest::expectNear;
using drawtest::kSize;
using drawtest::Rgba;

namespace {

// Makes the scene's context the target of the utility drawing for the length of a test.
class UtilDrawingOnGL : public drawtest::DrawScene {
protected:
    void SetUp() override
    {
        DrawScene::SetUp();
        // graUtilDrawRect takes no context argument; its draws reach the context through this
        // global.
        g_graUtilTarget = ctx.get();
    }
    void TearDown() override
    {
        // Cleared before the context goes, so that the global never points at a destroyed one.
        g_graUtilTarget = nullptr;
        // The context has to go before the task runs below, so that what it still holds is
        // released in time for them. The base class resets the pointer again, which does nothing
        // on an empty one.
        ctx.reset();
        // Released textures go back to the pool a few frames later.
        for (int frame = 0; g_taskMgr && frame < 10; ++frame)
            g_taskMgr->runAll();
        DrawScene::TearDown();
    }
};

// A packed colour channel as the device reads it.
float channel(u32 packed, int c)
{
    // Red is the lowest byte: channel 0 of 0x803366CC is 0xCC / 255 = 0.8, and channel 3 is 0x80 /
    // 255 = 0.502.
    return float((packed >> (8 * c)) & 0xff) / 255.f;
}

TEST_F(UtilDrawingOnGL, RectanglesBlendWithEachPresetOverTheBackground)
{
    const u32 background = 0xFF996633u; // (0.2, 0.4, 0.6, 1)
    const u32 source = 0x803366CCu;     // (0.8, 0.4, 0.2, 0.502)
    Rgba b, s;
    for (int c = 0; c < 4; ++c) {
        b[c] = channel(background, c);
        s[c] = channel(source, c);
    }
    const float a = s[3];
    // Evaluates a blend formula for each channel and clamps it to the target's range: additive
    // alpha is 0.502 + 1 = 1.502 and becomes 1.
    auto each = [](auto f) {
        Rgba r;
        for (int c = 0; c < 4; ++c)
            r[c] = std::clamp(f(c), 0.f, 1.f);
        return r;
    };
    struct Case {
        const char* name;
        i32 program;
        Rgba expected;
    };
    // Expected colours follow from s, b and the source alpha a. In red, alpha blending gives 0.8 *
    // 0.502 + 0.2 * 0.498 = 0.501, additive 0.8 * 0.502 + 0.2 = 0.602, and multiply 0.8 * 0.2 =
    // 0.16.
    const Case cases[] = {
        {"default (-1)", -1, s},
        {"replace", 0, s},
        {"alpha blending", 1, each([&](int c) { return (c < 3 ? s[c] : a) * a + b[c] * (1 - a); })},
        {"additive", 2, each([&](int c) { return c < 3 ? s[c] * a + b[c] : a + b[c]; })},
        {"subtractive", 3, each([&](int c) { return b[c] - s[c] * a; })},
        {"multiply", 4, each([&](int c) { return c < 3 ? s[c] * b[c] : a * a + b[c] * (1 - a); })},
        {"destination kept", 5, b},
    };
    beginFrame(background);
    // Eight strips of 8 pixels: the seven cases fill x = 0 to 55, and the last strip keeps the
    // background.
    constexpr float kWidth = float(kSize) / 8;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        graUtilDrawRect(float(i) * kWidth, 0, 0.5f, kWidth, kSize, source, cases[i].program);
    // The rectangles are only recorded until here; the target must not be read before the list has
    // run.
    endFrame();
    // Samples the middle of each strip, away from its edges: case 1 is read at x = 1.5 * 8 = 12.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        expectNear(pixel(int((float(i) + 0.5f) * kWidth), kSize / 2), cases[i].expected, cases[i].name);
    expectNear(pixel(kSize - 2, kSize / 2), b, "no rectangle");
}

TEST_F(UtilDrawingOnGL, TheOutlineFilterGrowsAShapeByOneTexelAndTintsItsBorder)
{
    // An 8 x 8 glyph: one opaque texel at (1, 1) and an opaque 3 x 3 block at (4..6, 4..6).
    constexpr int kTexels = 8;
    auto opaque = [](int x, int y) { return (x == 1 && y == 1) || (x >= 4 && x <= 6 && y >= 4 && y <= 6); };
    tools::Bytes bgra;
    for (int y = 0; y < kTexels; ++y)
        for (int x = 0; x < kTexels; ++x) {
            // Every texel is white and only alpha carries the shape, so any other colour in the
            // result comes from the filter.
            const u8 px[4] = {255, 255, 255, u8(opaque(x, y) ? 255 : 0)};
            bgra.insert(bgra.end(), px, px + 4);
        }
    const tools::Bytes tga = tools::writeTga32(kTexels, kTexels, bgra);
    RefPtr<CGraResource> glyph;
    g_textureMgr->createTextureFromImage(&glyph, tga.data(), tga.size(), "glyph");
    ASSERT_TRUE(glyph);

    // A quad over the whole target in white, texel for 8 x 8 pixels.
    beginFrame(0xff000000u);
    gfxtest::recordCoveringQuad(*ctx, kSize, 11, glyph);
    // Calling back() on an empty list would be undefined, so the test stops here if the quad was
    // not recorded.
    ASSERT_FALSE(ctx->store().commands.empty());
    CGraConstBlock* block = ctx->store().commands.back().constBlock;
    ASSERT_NE(block, nullptr);
    const float edgeColour[3] = {0, 0, 1};
    const float threshold = 0.5f;
    // The constants go into the block of the draw already recorded, which works because the draw
    // runs only in endFrame.
    ctx->program->setConstant(block, "EdgeColor", edgeColour);
    ctx->program->setConstant(block, "EdgeThreshold", &threshold);
    endFrame();

    // One covered texel of nine: e = 1 - 1/9 = 0.889, past the threshold: (0.889 - 0.5) / 0.5.
    const float e = (1.f - 0.111111f - 0.5f) / 0.5f;
    // Vertex white mixed with the blue edge colour by e = 0.778: red and green fall to 0.222 and
    // blue stays 1.
    const Rgba border = {1 - e, 1 - e, 1, 1};
    struct Case {
        int x, y;
        Rgba expected;
        const char* what;
    };
    // Each result depends on the 3 x 3 texels around the position. At (7, 7) only (6, 6) is
    // covered, one of nine, hence the border colour; at (5, 5) all nine are, so e is 0.
    const Case cases[] = {
        {1, 1, {1 - e, 1 - e, 1, 0}, "the lone texel itself: none of its neighbours is covered"},
        {0, 0, border, "its upper-left neighbour"},
        {2, 1, border, "its right neighbour"},
        {1, 2, border, "its lower neighbour"},
        {2, 2, border, "its lower-right neighbour"},
        {3, 1, {0, 0, 1, 0}, "two texels away: nothing covered, all edge colour"},
        {5, 5, {1, 1, 1, 1}, "inside the block: the vertex colour"},
        {7, 7, {1 - e, 1 - e, 1, 1}, "the block's outer corner"},
    };
    const int texel = kSize / kTexels;
    // Reads the centre pixel of each texel: texel (2, 1) is read at (2 * 8 + 4, 1 * 8 + 4) = (20,
    // 12).
    for (const Case& c : cases)
        expectNear(pixel(c.x * texel + texel / 2, c.y * texel + texel / 2), c.expected, c.what);
}

} // namespace
