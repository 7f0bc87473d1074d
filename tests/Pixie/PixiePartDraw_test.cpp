// Recording animation parts into the draw context: blend, stencil and
// address tables, the program and preset chosen per part, the per-part
// overrides, and a fixture sprite rendered on GL against a reference
// computed here from the sprite's description.
#include "Graphics/DrawContext/DrawSceneFixture.h"
#include "PixieTestSupport.h"

#include "Graphics/CGraFrameArena.h"
#include "Graphics/CShaderProgram.h"
#include "Graphics/CShaderProgramRegistry.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixiePartDrawPrograms.h"
#include "Pixie/PixiePartDrawTables.h"
#include "Pixie/PixiePartState.h"
#include "Pixie/PixieScratch.h"
#include "Pixie/PixieSystem.h"
#include "Pixie/PixieTextureSource.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace pixietest;
using tools::PxdFile;
using tools::PxdPart;

namespace {

TEST(PixiePartDrawTables, BlendStencilAndAddressBytesMapOrFallBack)
{
    const u32 presets[] = {1, 2, 3, 4, 1, 1, 1};
    for (u8 mode = 0; mode < 7; ++mode)
        EXPECT_EQ(pixieBlendPreset(mode), presets[mode]) << int(mode);
    const u32 comparisons[] = {7, 2, 5, 1, 3, 6, 4, 0, 7, 7};
    for (u8 c = 0; c < 10; ++c)
        EXPECT_EQ(pixieStencilComparison(c), comparisons[c]) << int(c);
    EXPECT_EQ(pixieStencilComparison(255), 7u);
    const u32 addresses[] = {0, 1, 2, 0, 0};
    for (u8 a = 0; a < 5; ++a)
        EXPECT_EQ(pixieAddressMode(a), addresses[a]) << int(a);
}

// Textures through the real pool, destroyed at once on their last release.
void textureFromPool(RefPtr<CGraResource>* out, void* pixels, u32* palette, u32 paletteCount, i32 width, i32 height,
    u32 byteSize, u32 formatCode, u8 kind, const char* name, u32 ownFlags, u8 callerBuffers, u32 extra1, u8 dynamic,
    u32 extra2)
{
    g_textureMgr->createTexture(out, pixels, palette, paletteCount, width, height, byteSize, formatCode, kind, name,
        ownFlags, callerBuffers, extra1, dynamic, extra2);
    if (*out)
        (*out)->destroyImmediately = 1;
}

// One part of the sprite fixture: a texture's `w` x `h` texels from the
// top-left, scaled by a whole factor and placed at (x, y), with its colour.
struct SpritePart {
    const char* name;
    i16 w, h;
    f32 x, y;
    f32 scale;
    u8 flags; // 0x01 mirror across, 0x10 lighten
    u8 rgba[4];
    u8 blend; // 0 alpha, 1 additive
    u8 stencilCompare = 0, stencilWrite = 0, stencilRef = 0;
    i32 mesh = -1;
    i32 element = 1; // the texture; -2 draws with texture slot 0 empty
};

constexpr int kTexSize = 4;

// Texel (x, y) of the fixture texture as B, G, R, A bytes.
std::array<u8, 4> texel(int x, int y)
{
    return {u8(40 + 50 * x), u8(30 + 20 * y), u8(200 - 40 * x - 10 * y), u8(x == 3 && y == 0 ? 0 : 255)};
}

PxdFile spriteFile(const std::vector<SpritePart>& parts, std::vector<tools::PxdMesh> meshes = {})
{
    std::vector<u8> bgra;
    for (int y = 0; y < kTexSize; ++y)
        for (int x = 0; x < kTexSize; ++x)
            for (u8 b : texel(x, y))
                bgra.push_back(b);
    PxdPart root;
    root.keyframes.resize(1);
    for (const SpritePart& s : parts) {
        PxdPart p = tools::pxdQuadPart(s.name, s.element, s.w, s.h, s.x, s.y);
        tools::PxdPartKeyframe& k = p.keyframes[0];
        k.scale[0] = k.scale[1] = s.scale * 100;
        k.flags = s.flags;
        k.filter = 1; // point
        k.blend = s.blend;
        k.stencilCompare = s.stencilCompare;
        k.stencilWrite = s.stencilWrite;
        k.stencilRef = s.stencilRef;
        k.mesh = s.mesh;
        for (int i = 0; i < 4; ++i) {
            k.red[i] = s.rgba[0];
            k.green[i] = s.rgba[1];
            k.blue[i] = s.rgba[2];
            k.alpha[i] = s.rgba[3];
        }
        root.children.push_back(p);
    }
    tools::PxdObject o;
    o.name = "sprite";
    tools::PxdAnimation a;
    a.number = 1;
    a.root = root;
    o.animations = {a};
    o.meshes = std::move(meshes);
    PxdFile f;
    f.elements.push_back(o);
    f.textures.push_back(tools::pxdTexture32("tex", kTexSize, kTexSize, bgra));
    return f;
}

class PixiePartDrawOnGL : public drawtest::DrawScene {
protected:
    void SetUp() override
    {
        DrawScene::SetUp();
        if (HasFatalFailure())
            return;
        pixieInit(nullptr);
        ASSERT_NE(g_pixieMgr, nullptr); // the manager makes the programs on this device
        g_pixieCreateTexture = &textureFromPool;
    }
    void TearDown() override
    {
        instance = nullptr;
        pixieShutdown(); // and lets them go
        // The registry remembers the program bound last; it must not outlive this device.
        if (g_shaderRegistry)
            g_shaderRegistry->current.reset();
        g_pixieCreateTexture = &pixieCreateNoTexture;
        DrawScene::TearDown();
    }
    // Loads the file and runs one update and list building of object "sprite".
    PixieInstance& play(const PxdFile& file)
    {
        instance = nullptr;
        bytes = tools::writePxd(file);
        g_pixieMgr->loadResource(3, files.open(bytes));
        g_pixieMgr->createInstance(&instance, 3, makeNameKey("sprite"));
        EXPECT_TRUE(instance);
        instance->setAnimation(1, false);
        instance->depth = 0.5f;
        instance->drawContext = ctx.get();
        g_graFrameArena->advance(true);
        pixieFrame();
        instance->update();
        instance->buildDrawList();
        return *instance;
    }
    PixiePartState* part(const char* name) const
    {
        for (i32 i = 0; i < instance->partCount; ++i)
            if (instance->parts[i]->name == makeNameKey(name))
                return instance->parts[i];
        return nullptr;
    }
    // The draws recorded so far, in order.
    std::vector<const DrawCommand*> draws() const
    {
        std::vector<const DrawCommand*> out;
        for (const DrawCommand& c : ctx->store().commands)
            if (c.opcode == kDrawOpDraw)
                out.push_back(&c);
        return out;
    }

    MemoryFiles files;
    std::vector<u8> bytes;
    RefPtr<PixieInstance> instance;
};

TEST_F(PixiePartDrawOnGL, AMaskPartWithLightenRecordsItsVariantPresetStencilKeyAndCount)
{
    const std::vector<SpritePart> parts = {
        // Mask: stencil "equal" to 7, replacing without colour, lighten.
        {"mask", 4, 4, 0, 0, 1, 0x10, {128, 128, 128, 255}, 0, 1, 2, 7},
        // Plain, additive, after the mask.
        {"plain", 4, 4, 10, 0, 1, 0x00, {255, 255, 255, 255}, 1},
        // A 2 x 2 mesh, alpha blended.
        {"mesh", 4, 4, 20, 0, 1, 0x00, {255, 255, 255, 255}, 0, 0, 0, 0, 0},
        // Drawn with slot 0 empty (its program and textures come from overrides).
        {"hole", 4, 4, 30, 0, 1, 0x00, {255, 255, 255, 255}, 0, 0, 0, 0, -1, -2},
        // A screen-rectangle part has no vertices and records nothing.
        {"screen", 4, 4, 40, 0, 1, 0x08, {255, 255, 255, 255}, 0},
    };
    play(spriteFile(parts, {tools::PxdMesh{2, 2, std::vector<tools::PxdMeshVertex>(13)}}));
    beginFrame(0xFF000000u);
    for (const char* name : {"mask", "plain", "mesh", "hole", "screen"})
        instance->drawPart(part(name));
    // The stencil is back at "always" after the mask part.
    EXPECT_EQ(ctx->state.stencilFunc(), RenderStateBits::kCompareAlways);
    EXPECT_EQ(ctx->state.stencilPassOp(), RenderStateBits::kOpKeep);

    struct Expect {
        u32 variant, preset, stencilFunc, passOp, ref, count, primitive;
    };
    const Expect expects[] = {
        {3, 5, 2, 2, 7, 4, kDrawTriangleStrip},
        {0, 2, 7, 0, 0, 4, kDrawTriangleStrip},
        {0, 1, 7, 0, 0, 48, kDrawTriangleList},
        {0, 1, 7, 0, 0, 4, kDrawTriangleStrip},
    };
    const auto recorded = draws();
    ASSERT_EQ(recorded.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        const DrawCommand& c = *recorded[i];
        const Expect& e = expects[i];
        ASSERT_NE(c.constBlock, nullptr);
        EXPECT_EQ(c.constBlock->program, pixieProgram(e.variant, e.preset)) << i;
        EXPECT_NE(c.constBlock->program, nullptr);
        EXPECT_EQ(c.state.stencilFunc(), e.stencilFunc) << i;
        EXPECT_EQ(c.state.stencilPassOp(), e.passOp) << i;
        EXPECT_EQ(c.state.stencilFailOp(), 0u);
        EXPECT_EQ(c.state.stencilReadMask(), 0xffu);
        EXPECT_EQ(c.state.stencilWriteMask(), 0xffu);
        EXPECT_EQ(c.state.stencilRef(), e.ref) << i;
        EXPECT_FLOAT_EQ(c.draw.key1, 0.5f);
        EXPECT_FLOAT_EQ(c.draw.key2, 0.0f);
        EXPECT_EQ(c.draw.vertexCount, e.count) << i;
        EXPECT_EQ(c.draw.primitive, e.primitive) << i;
        EXPECT_EQ(c.vertexLayout, pixieVertexLayout());
        EXPECT_EQ(c.constBlock->textures[0].filter, 0u); // point, from the keyframe
        EXPECT_EQ(c.constBlock->textures[0].texture != nullptr, i != 3) << i;
    }
    endFrame();
}

TEST_F(PixiePartDrawOnGL, OverridesReplaceTheProgramOfPlainPartsAndFillTextureSlotOne)
{
    const std::vector<SpritePart> parts = {
        {"plain", 4, 4, 0, 0, 1, 0x00, {255, 255, 255, 255}, 0},
        {"light", 4, 4, 10, 0, 1, 0x10, {255, 255, 255, 255}, 0},
        {"other", 4, 4, 20, 0, 1, 0x00, {255, 255, 255, 255}, 0},
    };
    play(spriteFile(parts));
    const std::shared_ptr<CShaderProgram> own = pixieProgram(1, 4); // any program that is not the default
    for (const char* name : {"plain", "light"})
        instance->setPartProgram(makeNameKey(name), 99, 1, own);
    beginFrame(0xFF000000u);
    instance->drawPart(part("plain"));
    // Any live texture serves as the filter texture: the part's own.
    const RefPtr<CGraResource> filter = ctx->textures[0];
    ASSERT_TRUE(filter);
    instance->setPartFilterTexture(makeNameKey("plain"), filter);
    instance->drawPart(part("plain"));
    EXPECT_EQ(ctx->textures[1].get(), filter.get());
    instance->drawPart(part("light"));
    // Slot 1 does not keep the earlier part's filter texture.
    EXPECT_FALSE(ctx->textures[1]);
    instance->drawPart(part("other"));

    const auto recorded = draws();
    ASSERT_EQ(recorded.size(), 4u);
    EXPECT_EQ(recorded[0]->constBlock->program, own);
    EXPECT_EQ(recorded[1]->constBlock->program, own);
    EXPECT_EQ(recorded[2]->constBlock->program, pixieProgram(1, 1)); // lighten: variant 1 is not overridden
    EXPECT_EQ(recorded[3]->constBlock->program, pixieProgram(0, 1));

    // Clearing the last override erases the part's entries.
    instance->setPartFilterTexture(makeNameKey("plain"), RefPtr<CGraResource>());
    EXPECT_TRUE(instance->partFilterTextures.empty());
    instance->setPartFilterTexture(makeNameKey("none"), RefPtr<CGraResource>());
    EXPECT_TRUE(instance->partFilterTextures.empty());
    instance->setPartProgram(makeNameKey("plain"), 0, 1, nullptr);
    EXPECT_EQ(instance->partPrograms.size(), 1u);
    endFrame();
}

TEST_F(PixiePartDrawOnGL, AStencilOnlyMaskWritesNoColourAndItsTransparentTexelsNoStencil)
{
    const std::vector<SpritePart> parts = {
        // Listed after its next sibling, so drawn second: half-transparent, where the stencil equals 1.
        {"seen", 4, 4, 0, 0, 8, 0x00, {255, 255, 255, 128}, 0, 1, 0, 1},
        // Replaces the stencil with 1, without colour; texel (3, 0) is transparent.
        {"mask", 4, 4, 0, 0, 4, 0x00, {255, 255, 255, 255}, 0, 0, 2, 1},
    };
    PixieInstance& in = play(spriteFile(parts));
    beginFrame(0xFF000000u);
    // Both parts lie at the instance's depth; let the later one pass the depth test.
    ctx->state.setDepthFunc(RenderStateBits::kCompareAlways);
    in.draw(-1);
    endFrame();

    auto seen = [](int tx, int ty) {
        const auto t = texel(tx, ty);
        const f32 a = 128 / 255.f;
        return drawtest::Rgba{t[2] / 255.f * a, t[1] / 255.f * a, t[0] / 255.f * a, a * a + (1 - a)};
    };
    const drawtest::Rgba black = {0, 0, 0, 1};
    struct Probe {
        int x, y;
        drawtest::Rgba want;
        const char* what;
    };
    const Probe probes[] = {
        {2, 2, seen(0, 0), "under an opaque mask texel"},
        {10, 10, seen(1, 1), "under another opaque mask texel"},
        {13, 1, black, "under the transparent mask texel"},
        {20, 20, black, "outside the mask"},
    };
    for (const Probe& p : probes) {
        const drawtest::Rgba got = pixel(p.x, p.y);
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(got[ch], p.want[ch], 2.5f / 255.f) << p.what << ", channel " << ch;
    }
}

// The sprite as the device should show it, from the description alone:
// point-sampled texels, the part colour (modulated or lightened), then the
// blend over what is already there.
struct Rgbaf {
    f32 c[4];
};

Rgbaf reference(const std::vector<SpritePart>& parts, int px, int py)
{
    Rgbaf dst{{0, 0, 0, 1}};
    for (const SpritePart& s : parts) {
        const f32 fx = (f32(px) + 0.5f - s.x) / s.scale;
        const f32 fy = (f32(py) + 0.5f - s.y) / s.scale;
        if (fx < 0 || fy < 0 || fx >= s.w || fy >= s.h)
            continue;
        int tx = int(fx), ty = int(fy);
        if (s.flags & 0x01)
            tx = s.w - 1 - tx;
        const auto t = texel(tx, ty);
        const f32 tex[4] = {t[2] / 255.f, t[1] / 255.f, t[0] / 255.f, t[3] / 255.f};
        f32 src[4];
        for (int ch = 0; ch < 3; ++ch) {
            const f32 col = s.rgba[ch] / 255.f;
            src[ch] = (s.flags & 0x10) ? tex[ch] * 2 * std::min(col, 0.5f) + 2 * std::max(col - 0.5f, 0.f)
                                       : tex[ch] * col;
            src[ch] = std::clamp(src[ch], 0.f, 1.f);
        }
        src[3] = tex[3] * (s.rgba[3] / 255.f);
        const f32 a = src[3];
        for (int ch = 0; ch < 3; ++ch)
            dst.c[ch] = s.blend == 1 ? std::min(1.f, src[ch] * a + dst.c[ch]) : src[ch] * a + dst.c[ch] * (1 - a);
        dst.c[3] = s.blend == 1 ? std::min(1.f, a + dst.c[3]) : a * a + dst.c[3] * (1 - a);
    }
    return dst;
}

const std::vector<SpritePart>& fixtureSprite()
{
    static const std::vector<SpritePart> parts = {
        {"body", 4, 4, 4, 4, 4, 0x00, {255, 255, 255, 255}, 0},
        {"flip", 4, 4, 36, 4, 4, 0x01, {255, 160, 64, 200}, 0},
        {"glow", 2, 2, 4, 36, 8, 0x10, {192, 64, 128, 255}, 0},
        {"add", 4, 2, 36, 40, 5, 0x00, {128, 255, 255, 160}, 1},
    };
    return parts;
}

class PixieSpriteOnGL : public PixiePartDrawOnGL {
protected:
    // Compares the frame drawn with the reference of the sprite's description.
    void expectTheFixtureSprite()
    {
        // An anchor independent of the reference: texel (0, 0) under the body.
        drawtest::expectNear(pixel(5, 5), {200 / 255.f, 30 / 255.f, 40 / 255.f, 1}, "body texel (0, 0)");
        int mismatches = 0;
        std::string first;
        for (int y = 0; y < drawtest::kSize; ++y) {
            for (int x = 0; x < drawtest::kSize; ++x) {
                const drawtest::Rgba got = pixel(x, y);
                const Rgbaf want = reference(fixtureSprite(), x, y);
                for (int ch = 0; ch < 3; ++ch) {
                    if (std::fabs(got[ch] - want.c[ch]) > 2.5f / 255.f) {
                        if (mismatches++ == 0)
                            first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") channel "
                                + std::to_string(ch) + ": " + std::to_string(got[ch]) + " for "
                                + std::to_string(want.c[ch]);
                    }
                }
            }
        }
        EXPECT_EQ(mismatches, 0) << "first: " << first;
    }
};

TEST_F(PixieSpriteOnGL, AFixtureSpriteRendersAsItsDescriptionSays)
{
    PixieInstance& in = play(spriteFile(fixtureSprite()));
    ASSERT_EQ(in.partCount, 4);
    beginFrame(0xFF000000u);
    in.draw(-1);
    EXPECT_EQ(draws().size(), 4u);
    endFrame();
    expectTheFixtureSprite();
}

TEST_F(PixieSpriteOnGL, AFrozenInstanceDrawsItsPoseAfterItsScratchWasHandedOutAgain)
{
    PixieInstance& in = play(spriteFile(fixtureSprite()));
    in.ownerDriven = 1; // and never stepped again
    const f32 frameBefore = in.frame;
    const size_t locatorsBefore = in.locators.size();
    // Three frames bring the arena slot of the last update round again; what
    // other work writes there would be read as the part list.
    for (int f = 0; f < 3; ++f) {
        g_graFrameArena->advance(true);
        pixieFrame();
        for (int i = 0; i < 8; ++i) {
            for (void* p : {pixieScratchAllocA(kPixieScratchAlign, 60000), pixieScratchAllocB(kPixieScratchAlign, 60000)})
                if (p)
                    std::memset(p, 0xA5, 60000);
        }
    }
    beginFrame(0xFF000000u);
    in.draw(-1);
    EXPECT_EQ(draws().size(), 4u);
    endFrame();
    expectTheFixtureSprite();
    // Drawing moved nothing on: playback, locators and regions are the last update's.
    EXPECT_EQ(in.frame, frameBefore);
    EXPECT_EQ(in.locators.size(), locatorsBefore);
}

} // namespace
