// What the screen view records: quad corners in clip space, texture
// coordinates, depth and sort keys, the program of each variant, the
// composites' coordinate sets, the fade and the light cone.

#include "framework/Screen/support/ScreenTestEnv.h"

#include "Graphics/CVertexLayoutMgr.h"
#include "framework/Screen/LightConeParams.h"

#include <cmath>
#include <cstring>
#include <functional>

namespace {

using screentest::ScreenTest;

// One vertex of a sprite quad, unpacked for checking. In the recorded data the colour is a packed
// integer between z and the texture coordinates.
struct Corner {
    f32 x, y, z;
    u32 colour;
    f32 u, v;
};

// Reads vertex i of a quad with 6 four-byte values per vertex: x, y, z, colour, u, v. It does not
// fit the composites, whose vertices carry no colour and are read by uv() below.
Corner corner(const DrawCommand* c, int i)
{
    const f32* f = static_cast<const f32*>(c->draw.vertices) + 6 * i;
    Corner out{f[0], f[1], f[2], 0, f[4], f[5]};
    // The colour's bits are copied and not read as a float, which would give a meaningless number
    // or a NaN.
    std::memcpy(&out.colour, f + 3, 4);
    return out;
}

// Logical pixels back from clip space at scale 1.
f32 logicalX(f32 clipX) { return (clipX + 1.f) * 480.f; }
// Clip y points up and screen y down, so 1 maps to 0 and -1 to 544.
f32 logicalY(f32 clipY) { return (1.f - clipY) * 272.f; }

class ScreenViewQuads : public ScreenTest {};

TEST_F(ScreenViewQuads, AFullScreenQuadCoversClipSpaceCornerByCornerAsAStrip)
{
    g_screenView->drawSpriteQuad(0, 0, 2.f, 960, 544, TextureRef(), 0, 0, 1, 1, 0x80402010u, 0);
    const auto d = draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0]->draw.primitive, u32(kDrawTriangleStrip));
    EXPECT_EQ(d[0]->draw.vertexCount, 4u);
    // The depth passed in doubles as the first sort key.
    EXPECT_EQ(d[0]->draw.key1, 2.f);
    EXPECT_EQ(d[0]->draw.key2, 0.f);
    EXPECT_EQ(d[0]->vertexLayout, g_graResTable->getLayoutIndex(kLayoutVct));
    // Strip order: top left, top right, bottom left, bottom right. The other tests rely on the
    // same corner numbers.
    const f32 want[4][2] = {{-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    for (int i = 0; i < 4; ++i) {
        const Corner c = corner(d[0], i);
        EXPECT_FLOAT_EQ(c.x, want[i][0]) << i;
        EXPECT_FLOAT_EQ(c.y, want[i][1]) << i;
        EXPECT_EQ(c.z, 2.f);
        EXPECT_EQ(c.colour, 0x80402010u);
    }
}

TEST_F(ScreenViewQuads, DepthAtOrBelowZeroIsRecordedAsZero)
{
    for (f32 z : {-5.f, 0.f}) {
        // Without the reset the quad of the previous round would still be listed and the count of
        // one would fail.
        ctx->reset();
        g_screenView->drawSpriteQuad(10, 10, z, 4, 4, TextureRef(), 0, 0, 1, 1, 0xFFFFFFFFu, 0);
        const auto d = draws();
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0]->draw.key1, 0.f) << z;
        EXPECT_EQ(corner(d[0], 0).z, 0.f) << z;
    }
}

TEST_F(ScreenViewQuads, TextureCoordinatesComeFromTexelsOrStandAsGivenWithoutATexture)
{
    const RefPtr<CGraResource> tex = texture(256, 128, std::vector<u32>(256 * 128, 0xFFFFFFFFu));
    struct Case {
        TextureRef texture;
        f32 src[4];
        f32 uL, vT, uR, vB;
    };
    // The source is x, y, width and height. With the 256 x 128 texture, 64 / 256 and 32 / 128 give
    // 0.25, and (64 + 64) / 256 and (32 + 32) / 128 give 0.5. Without a texture nothing is
    // divided: the right edge is 0.1 + 0.3 and the bottom 0.2 + 0.4.
    const Case cases[] = {
        {tex, {64, 32, 64, 32}, 0.25f, 0.25f, 0.5f, 0.5f},
        {TextureRef(), {0.1f, 0.2f, 0.3f, 0.4f}, 0.1f, 0.2f, 0.4f, 0.6f},
    };
    for (const Case& c : cases) {
        ctx->reset();
        g_screenView->drawSpriteQuad(0, 0, 0, 8, 8, c.texture, c.src[0], c.src[1], c.src[2], c.src[3], ~0u, 0);
        const auto d = draws();
        ASSERT_EQ(d.size(), 1u);
        const Corner tl = corner(d[0], 0), tr = corner(d[0], 1), bl = corner(d[0], 2), br = corner(d[0], 3);
        EXPECT_FLOAT_EQ(tl.u, c.uL);
        EXPECT_FLOAT_EQ(tl.v, c.vT);
        EXPECT_FLOAT_EQ(tr.u, c.uR);
        EXPECT_FLOAT_EQ(tr.v, c.vT);
        EXPECT_FLOAT_EQ(bl.u, c.uL);
        EXPECT_FLOAT_EQ(bl.v, c.vB);
        EXPECT_FLOAT_EQ(br.u, c.uR);
        EXPECT_FLOAT_EQ(br.v, c.vB);
        // The quad's texture goes to slot 0; an empty one clears it.
        EXPECT_EQ(ctx->textures[0].get(), c.texture.get());
    }
}

TEST_F(ScreenViewQuads, ScalesMultiplyTheClipPosition)
{
    // A full-screen quad has its corners at -1 and 1, so these scales put them at 0.5 across and 2
    // down, which is beyond the clip range and is not cut back.
    g_screenView->scaleX = 0.5f;
    g_screenView->scaleY = 2.f;
    g_screenView->drawSpriteQuad(0, 0, 0, 960, 544, TextureRef(), 0, 0, 1, 1, ~0u, 0);
    const auto d = draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_FLOAT_EQ(corner(d[0], 0).x, -0.5f);
    EXPECT_FLOAT_EQ(corner(d[0], 0).y, 2.f);
    EXPECT_FLOAT_EQ(corner(d[0], 3).x, 0.5f);
    EXPECT_FLOAT_EQ(corner(d[0], 3).y, -2.f);
}

TEST_F(ScreenViewQuads, RotationTurnsClockwiseOnScreenAboutTheCentrePlusPivot)
{
    const u32 colours[4] = {1, 2, 3, 4};
    struct Case {
        const char* name;
        std::function<void()> draw;
        f32 tlX, tlY; // where the top-left corner lands, in logical pixels
    };
    // The 100 x 20 quad has its centre at (50, 10), so its top-left corner is (-50, -10) from
    // there. A clockwise quarter turn with y down takes (x, y) to (-y, x), here (10, -50), which
    // lands at (60, -40). With the pivot at 50 the turn is about (100, 10), and half a turn takes
    // (-100, -10) to (100, 10), which lands at (200, 20).
    const Case cases[] = {
        {"90 about the centre", [] { g_screenView->drawSpriteQuadRot(0, 0, 0, 100, 20, TextureRef(), 0, 0, 1, 1, ~0u, 0, 0, 0, 90); },
         60.f, -40.f},
        {"180 about a pivot", [] { g_screenView->drawSpriteQuadRot(0, 0, 0, 100, 20, TextureRef(), 0, 0, 1, 1, ~0u, 0, 50, 0, 180); },
         200.f, 20.f},
        {"90 with corner colours", [&] {
             g_screenView->drawSpriteQuadRotColors(0, 0, 0, 100, 20, TextureRef(), 0, 0, 1, 1, colours, 0, 0, 0, 90);
         },
         60.f, -40.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx->reset();
        c.draw();
        const auto d = draws();
        ASSERT_EQ(d.size(), 1u);
        const Corner tl = corner(d[0], 0);
        // The position went through a rotation and back from clip space in floats, so it is
        // compared with a tolerance.
        EXPECT_NEAR(logicalX(tl.x), c.tlX, 1e-3);
        EXPECT_NEAR(logicalY(tl.y), c.tlY, 1e-3);
    }
}

TEST_F(ScreenViewQuads, EachVariantDrawsWithItsProgramAndCornerColours)
{
    // Four different values, so that two swapped corners would be noticed.
    const u32 four[4] = {0x11u, 0x22u, 0x33u, 0x44u};
    struct Case {
        const char* name;
        std::function<void()> draw;
        i32 program;
        u32 colours[4];
    };
    const TextureRef none;
    // Sprite presets 2 and 3 give programs 102 and 103, and -1 gives 100. The variants with their
    // own program do not follow a preset: the rotated light mask is passed 7 and still uses 113.
    // The grey quad takes no colour and records white.
    const Case cases[] = {
        {"sprite, preset -1", [&] { g_screenView->drawSpriteQuad(0, 0, 0, 4, 4, none, 0, 0, 1, 1, 0x99u, -1); }, 100,
         {0x99u, 0x99u, 0x99u, 0x99u}},
        {"sprite, additive", [&] { g_screenView->drawSpriteQuad(0, 0, 0, 4, 4, none, 0, 0, 1, 1, 0x99u, 2); }, 102,
         {0x99u, 0x99u, 0x99u, 0x99u}},
        {"rotated, preset as passed", [&] { g_screenView->drawSpriteQuadRot(0, 0, 0, 4, 4, none, 0, 0, 1, 1, 0x99u, 3, 0, 0, 0); },
         103, {0x99u, 0x99u, 0x99u, 0x99u}},
        {"grey", [&] { g_screenView->drawGreyQuad(0, 0, 0, 4, 4, none, 0, 0, 1, 1); }, 1200,
         {~0u, ~0u, ~0u, ~0u}},
        {"corner colours", [&] { g_screenView->drawSpriteQuadEx(0, 0, 0, 4, 4, none, 0, 0, 1, 1, 1, 2, 3, 4); }, 101,
         {1, 2, 3, 4}},
        {"light mask", [&] { g_screenView->drawSpriteQuadColors(0, 0, 0, 4, 4, none, 0, 0, 1, 1, four); }, 113,
         {0x11u, 0x22u, 0x33u, 0x44u}},
        {"rotated light mask", [&] { g_screenView->drawSpriteQuadRotColors(0, 0, 0, 4, 4, none, 0, 0, 1, 1, four, 7, 0, 0, 0); },
         113, {0x11u, 0x22u, 0x33u, 0x44u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ctx->reset();
        c.draw();
        const auto d = draws();
        ASSERT_EQ(d.size(), 1u);
        // The program is identified by its number, so these expectations must change if the
        // numbering does.
        EXPECT_TRUE(uses(d[0], c.program));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(corner(d[0], i).colour, c.colours[i]) << i;
    }
}

TEST_F(ScreenViewQuads, AnExhaustedFrameArenaSkipsTheQuad)
{
    // Takes 64 KiB blocks until the arena returns null, which leaves the next draws without vertex
    // memory.
    while (g_graFrameArena->allocVertex(1u << 16, 16)) {
    }
    g_screenView->drawSpriteQuad(0, 0, 0, 4, 4, TextureRef(), 0, 0, 1, 1, ~0u, 0);
    g_screenView->drawCompositeQuad(TextureRef(), TextureRef(), TextureRef(), TextureRef(), TextureRef(), 0, 1);
    // Both kinds of quad must drop the draw entirely, not record one without vertices.
    EXPECT_TRUE(draws().empty());
}

// Coordinate pair `set` of corner `i` of a composite with `sets` pairs.
std::pair<f32, f32> uv(const DrawCommand* c, u32 sets, int i, u32 set)
{
    // A composite vertex is a position of 3 floats followed by its coordinate pairs. With 2 sets a
    // vertex has 7 floats, so set 1 of corner 1 starts at float 7 + 3 + 2 = 12. The caller must
    // pass the number of sets the program really uses, or the stride is wrong.
    const f32* f = static_cast<const f32*>(c->draw.vertices) + (3 + 2 * sets) * i + 3 + 2 * set;
    return {f[0], f[1]};
}

using UVs = std::vector<std::pair<f32, f32>>;

// Collects one coordinate set over all four corners, in strip order, to compare with the tables
// below.
UVs corners(const DrawCommand* c, u32 sets, u32 set)
{
    UVs out;
    for (int i = 0; i < 4; ++i)
        out.push_back(uv(c, sets, i, set));
    return out;
}

void expectUVs(const UVs& got, const UVs& want)
{
    // The sizes must agree before indexing. A failure here leaves this helper only; the calling
    // test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_FLOAT_EQ(got[i].first, want[i].first) << "corner " << i;
        EXPECT_FLOAT_EQ(got[i].second, want[i].second) << "corner " << i;
    }
}

// The picture ends at 0.9375 across, not at 1, while it fills the whole height.
const UVs kWholePicture = {{0, 0}, {0.9375f, 0}, {0, 1}, {0.9375f, 1}};
const UVs kSightCentre = {{0.03125f, 0.234375f}, {0.96875f, 0.234375f}, {0.03125f, 0.765625f}, {0.96875f, 0.765625f}};
// All four corners share one point here and in the next table, so the whole quad reads a single
// spot of the sight texture.
const UVs kOrigin = {{0, 0}, {0, 0}, {0, 0}, {0, 0}};
const UVs kMiddle = {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}};

TEST_F(ScreenViewQuads, CompositesPlaceTheSceneAndTheSightWindow)
{
    struct Case {
        const char* name;
        u8 effects;
        f32 s, t;
        UVs scene, sight;
    };
    // At zoom 0.5 the scene's left and top are 1 - 0.5 and its right and bottom 0.9375 * 0.5 and 1
    // * 0.5; zoom 1 gives the whole picture by the same sums. A spread of 0.25 moves each edge of
    // the sight window out by 0.25, for example 0.03125 to -0.21875. Spread 1 does not widen it
    // further but collapses it to the origin.
    const Case cases[] = {
        {"effects off", 0, 0.f, 1.f, kWholePicture, kMiddle},
        {"spread 0", 1, 0.f, 1.f, kWholePicture, kSightCentre},
        {"spread 1", 1, 1.f, 1.f, kWholePicture, kOrigin},
        {"spread 0.25, zoom 0.5", 1, 0.25f, 0.5f, {{0.5f, 0.5f}, {0.46875f, 0.5f}, {0.5f, 0.5f}, {0.46875f, 0.5f}},
         {{-0.21875f, -0.015625f}, {1.21875f, -0.015625f}, {-0.21875f, 1.015625f}, {1.21875f, 1.015625f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the flag off the sight window shrinks to the middle point, whatever the spread
        // would give.
        g_screenView->screenEffects = c.effects;
        // Both programs must place their quads alike, so one table of expectations serves the two.
        for (i32 program : {kProgramComposite, kProgramSightComposite}) {
            ctx->reset();
            if (program == kProgramComposite)
                g_screenView->drawCompositeQuad(TextureRef(), TextureRef(), TextureRef(), TextureRef(), TextureRef(), c.s, c.t);
            else
                g_screenView->drawSightComposite(TextureRef(), TextureRef(), TextureRef(), c.s, c.t);
            const auto d = draws();
            ASSERT_EQ(d.size(), 1u);
            EXPECT_TRUE(uses(d[0], program));
            EXPECT_EQ(d[0]->vertexLayout, g_graResTable->getLayoutIndex(kLayoutVt2));
            EXPECT_EQ(d[0]->draw.key1, 0.f);
            expectUVs(corners(d[0], 2, 0), c.scene);
            expectUVs(corners(d[0], 2, 1), c.sight);
        }
    }
}

TEST_F(ScreenViewQuads, TheBeatCompositeGrowsItsSightWindowTowardsTheTopLeftAndZoomsThePulse)
{
    struct Case {
        f32 s, t, m;
        UVs sight, pulse;
    };
    // In the second case the left and top of the sight window move out by 0.25 while the right and
    // bottom stay, unlike the plain composite, which grows on all sides. The pulse set is the
    // zoomed picture halved: at m 0.5 its left is (1 - 0.5) / 2 = 0.25 and its right 0.9375 * 0.5
    // / 2 = 0.234375.
    const Case cases[] = {
        {4.f, 1.f, 1.f, kOrigin, {{0, 0}, {0.46875f, 0}, {0, 0.5f}, {0.46875f, 0.5f}}},
        {0.5f, 1.f, 0.5f,
         {{-0.21875f, -0.015625f}, {0.96875f, -0.015625f}, {-0.21875f, 0.765625f}, {0.96875f, 0.765625f}},
         {{0.25f, 0.25f}, {0.234375f, 0.25f}, {0.25f, 0.25f}, {0.234375f, 0.25f}}},
    };
    // The flag does not matter to the heartbeat's window.
    g_screenView->screenEffects = 0;
    for (const Case& c : cases) {
        ctx->reset();
        // The closing 0.25 is the beat. It does not enter the coordinates, which follow from s, t
        // and m.
        g_screenView->drawBeatComposite(TextureRef(), TextureRef(), TextureRef(), TextureRef(), TextureRef(), c.s, c.t,
            c.m, 0.25f);
        const auto d = draws();
        ASSERT_EQ(d.size(), 1u);
        EXPECT_TRUE(uses(d[0], kProgramBeatComposite));
        EXPECT_EQ(d[0]->vertexLayout, g_graResTable->getLayoutIndex(kLayoutVt3));
        expectUVs(corners(d[0], 3, 0), kWholePicture);
        expectUVs(corners(d[0], 3, 1), c.sight);
        expectUVs(corners(d[0], 3, 2), c.pulse);
        // The block was the context's for this draw only.
        EXPECT_EQ(ctx->constBlock.get(), nullptr);
        // The layout is put back too, so a later draw does not inherit the three-set vertex
        // format.
        EXPECT_EQ(ctx->vertexLayout, 0u);
    }
}

TEST_F(ScreenViewQuads, TheBeatOverlayReadsTheWholePictureThenTheZoomedOne)
{
    g_screenView->drawBeatOverlay(TextureRef(), 0.5f, 0.75f);
    const auto d = draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_TRUE(uses(d[0], kProgramBeatOverlay));
    expectUVs(corners(d[0], 2, 0), kWholePicture);
    // The same zoom as in the composites, but not halved as the pulse set is, since the overlay
    // reads the full-size picture both times.
    expectUVs(corners(d[0], 2, 1), (UVs{{0.5f, 0.5f}, {0.46875f, 0.5f}, {0.5f, 0.5f}, {0.46875f, 0.5f}}));
    EXPECT_EQ(ctx->constBlock.get(), nullptr);
}

TEST_F(ScreenViewQuads, FadeStepsEachChannelTowardsTheTargetAndStops)
{
    struct Case {
        const char* name;
        u32 from, to;
        i32 frames;
        std::vector<u32> after; // the colour after each step
    };
    // Each step is worked out from the start colour and cut to a whole number: 255 * 2 / 4 = 127.5
    // gives 0x7F, where adding 63 twice would give 0x7E. A falling channel is cut the same way,
    // 255 - 127.5 to 0x7F. The repeated last value shows that further steps change nothing.
    const Case cases[] = {
        {"alpha up", 0x00000000u, 0xFF000000u, 4, {0x3F000000u, 0x7F000000u, 0xBF000000u, 0xFF000000u, 0xFF000000u}},
        {"red down, blue up", 0x000000FFu, 0x00FF0000u, 2, {0x007F007Fu, 0x00FF0000u, 0x00FF0000u}},
        {"at once", 0x12345678u, 0x9ABCDEF0u, 0, {0x9ABCDEF0u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CScreenView view;
        // A fade over 0 frames takes effect without a step, which makes it the way to set the
        // colour the next fade starts from.
        view.startFade(c.from, 0);
        view.startFade(c.to, c.frames);
        for (u32 want : c.after) {
            view.stepFade();
            EXPECT_EQ(view.fadeColour, want);
        }
        // A finished fade leaves no frames to run, and its target becomes the start of the next
        // one.
        EXPECT_EQ(view.fadeFrames, 0);
        EXPECT_EQ(view.fadeCounter, 0);
        EXPECT_EQ(view.fadeStartColour, c.to);
    }
}

TEST_F(ScreenViewQuads, TheFadeDrawsOnlyWithAlphaAndTextureZero)
{
    g_screenView->fadeDepth = 3.f;
    // White with alpha 0 would be invisible, so no draw is recorded at all.
    g_screenView->fadeColour = 0x00FFFFFFu;
    g_screenView->drawFade();
    EXPECT_TRUE(draws().empty()) << "alpha 0";

    g_screenView->fadeColour = 0x80102030u;
    g_screenView->drawFade();
    EXPECT_TRUE(draws().empty()) << "no texture 0";

    // The fade is drawn with the texture registered under id 0; until there is one, even a visible
    // colour records nothing.
    g_graResTable->addTexture(0, solid(0xFFFFFFFFu).get());
    g_screenView->drawFade();
    const auto d = draws();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_TRUE(uses(d[0], kProgramSprite + 1));
    EXPECT_EQ(d[0]->draw.key1, 3.f);
    // All corners read the same point of the texture, so the fade is one flat colour over the
    // quad.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corner(d[0], i).colour, 0x80102030u);
        EXPECT_EQ(corner(d[0], i).u, 0.f);
        EXPECT_EQ(corner(d[0], i).v, 0.f);
    }
}

// A fan builder: vertex i of strip k at (i + 1, 10 (k + 1)), except every
// second x left at 0, colour i.
void fakeCone(const LightConeParams& p, void* s1, void* s2)
{
    // A negative ray count is treated as 0, and each strip still gets 2 * 0 + 2 = 2 vertices.
    const u32 n = p.rayCount > 0 ? u32(p.rayCount) : 0u;
    void* strips[2] = {s1, s2};
    for (u32 k = 0; k < 2; ++k)
        for (u32 i = 0; i < 2 * n + 2; ++i) {
            // The values tell the strips and vertices apart: vertex 2 of the second strip is at
            // (3, 20, 0). Odd vertices have x exactly 0, which the test needs to see the exception
            // in the view offset.
            const f32 v[3] = {i % 2 ? 0.f : f32(i + 1), 10.f * f32(k + 1), 0.f};
            std::memcpy(static_cast<u8*>(strips[k]) + 16 * i, v, sizeof v);
            // The colour fills the last 4 bytes of the 16-byte vertex, after three floats.
            std::memcpy(static_cast<u8*>(strips[k]) + 16 * i + 12, &i, 4);
        }
}

TEST_F(ScreenViewQuads, TheLightConeRecordsTwoStripsMovedByTheViewOffsetExceptAtZero)
{
    // The screen view reaches the cone geometry through this global hook, so known vertices can be
    // put in its place.
    g_buildLightCone = &fakeCone;
    struct Case {
        i32 rays;
        u32 vertices;
    };
    // The count is 2 * rays + 2: 3 rays give 8 vertices, while 0 and -4 both give 2.
    for (const Case c : {Case{3, 8}, Case{0, 2}, Case{-4, 2}}) {
        SCOPED_TRACE(c.rays);
        ctx->reset();
        LightConeParams p;
        p.rayCount = c.rays;
        p.depth = 7.f;
        p.viewOffsetX = 100.f;
        p.viewOffsetY = 4.f;
        g_screenView->drawLightCone(p, 0);
        const auto d = draws();
        // One draw per strip, in the order in which the builder received them; k below relies on
        // that.
        ASSERT_EQ(d.size(), 2u);
        for (u32 k = 0; k < 2; ++k) {
            EXPECT_EQ(d[k]->draw.vertexCount, c.vertices);
            EXPECT_EQ(d[k]->draw.primitive, u32(kDrawTriangleStrip));
            EXPECT_EQ(d[k]->draw.key1, 7.f);
            // Utility program 2: plain colour, additive.
            EXPECT_EQ(d[k]->constBlock->program, g_graUtil->programs[2]);
            EXPECT_STREQ(g_vertexLayoutMgr->getLayout(d[k]->vertexLayout)->name, "GraUtil_VC");
            const auto* bytes = static_cast<const u8*>(d[k]->draw.vertices);
            for (u32 i = 0; i < c.vertices; ++i) {
                f32 xy[2];
                std::memcpy(xy, bytes + 16 * i, sizeof xy);
                // An x of exactly 0 is left where it is, while any other moves by the offset:
                // vertex 2 goes from 3 to -97. The y value moves in every vertex, from 20 to 16 in
                // the second strip.
                EXPECT_EQ(xy[0], i % 2 ? 0.f : f32(i + 1) - 100.f) << i;
                EXPECT_EQ(xy[1], 10.f * f32(k + 1) - 4.f) << i;
            }
        }
    }
    // The hook is global, so it is cleared for the tests that run after this one.
    g_buildLightCone = nullptr;
}

} // namespace
