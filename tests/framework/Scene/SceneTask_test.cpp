// The scene task's passes on GL: the composite and its reduced copies, the
// scene put on the back buffer through them, and the darkness clear.

#include "framework/Screen/support/ScreenTestEnv.h"

#include "framework/Scene/CSceneTask.h"
#include "framework/WorldInterface/CMapHolderServices.h"
#include "framework/WorldInterface/WorldServices.h"

namespace {

using screentest::ScreenTest;

// Red sits in the lowest byte and alpha in the highest, so on a little-endian machine the bytes
// lie in memory as R, G, B, A.
constexpr u32 kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u, kWhite = 0xFFFFFFFFu;
constexpr u32 kYellow = 0xFF00FFFFu, kNone = 0u;

// Draws a picture with a different colour in each quarter, so any mirroring shows.
class QuadrantScene : public CSceneTask {
public:
    void drawScene() override
    {
        // The 2 x 2 picture is stretched over the whole logical screen, so each texel covers 480 x
        // 272 pixels.
        g_screenView->drawSpriteQuad(0, 0, 0, 960, 544, picture, 0, 0, 2, 2, 0xFFFFFFFFu, 0);
    }
    RefPtr<CGraResource> picture;
};

struct Probe {
    int x, y;
    u32 rgba;
};

// The four quarters of the rectangle (x, y, w, h), probed at their centres.
std::vector<Probe> quarters(int x, int y, int w, int h)
{
    // For (480, 0, 240, 136) the probes are (540, 34), (660, 34), (540, 102) and (660, 102). A
    // quarter's centre is also the middle of its stretched texel, where filtering mixes in the
    // least of its neighbours.
    return {{x + w / 4, y + h / 4, kRed}, {x + 3 * w / 4, y + h / 4, kGreen}, {x + w / 4, y + 3 * h / 4, kBlue},
        {x + 3 * w / 4, y + 3 * h / 4, kWhite}};
}

class SceneTaskTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scene.drawContext = ctx;
        scene.picture = texture(2, 2, {kRed, kGreen, kBlue, kWhite});
        scene.createPairs();
    }
    void TearDown() override
    {
        // The scene is a member of the fixture and outlives TearDown, so its texture and targets
        // are released by hand while the graphics set up by the base still exist.
        scene.picture.reset();
        for (CRenderTargetPair*& p : scene.targetPairs) {
            delete p;
            p = nullptr;
        }
        ScreenTest::TearDown();
    }
    void expectProbes(CRenderTargetPair* pair, const std::vector<Probe>& probes, const char* what)
    {
        // The target is read back once and all probes look into that copy. Recorded work must have
        // been executed before this.
        const auto px = pairPixels(*pair);
        for (const Probe& p : probes)
            EXPECT_EQ(pairPixel(px, p.x, p.y), p.rgba) << what << " at " << p.x << "," << p.y;
    }
    // Fills a pair with one colour.
    void fill(CRenderTargetPair* pair, u32 rgba)
    {
        // The pass draws nothing: opening it with a clear colour is what fills the target, once
        // the commands are executed.
        beginPairPass(*pair, rgba);
        ctx->endPass();
        ctx->execute();
    }

    QuadrantScene scene;
};

TEST_F(SceneTaskTest, TheCompositeLeavesEveryReducedCopyUprightWhereTheEffectsReadIt)
{
    // Yellow does not occur in the picture, so a pixel that is still yellow was not written.
    fill(scene.pair(2), kYellow);
    // Any value other than 3 will do here; it makes the check below prove that the composite sets
    // the depth function itself.
    ctx->state.setDepthFunc(5);
    scene.composite();
    EXPECT_EQ(ctx->state.depthFunc(), 3u);
    ctx->execute();

    expectProbes(scene.pair(1), quarters(0, 0, 960, 544), "scene");
    expectProbes(scene.pair(2), quarters(0, 0, 480, 272), "half");
    expectProbes(scene.pair(2), quarters(480, 0, 240, 136), "quarter in the mini texture");
    // The copies stand side by side along the top of the mini texture: the half one ends at x 480,
    // the quarter at 720 and the eighth at 840. The probe at (850, 30) below is therefore just
    // past the last of them.
    expectProbes(scene.pair(2), quarters(720, 0, 120, 68), "eighth");
    expectProbes(scene.pair(3), quarters(480, 0, 240, 136), "quarter");
    // The reductions never clear what lies outside their rectangles.
    expectProbes(scene.pair(2), {{900, 400, kYellow}, {500, 200, kYellow}, {850, 30, kYellow}}, "untouched");
}

// The coefficient is drawn as a solid texture, so one blur setting holds for the whole screen.
struct BackBufferCase {
    const char* name;
    u32 coef; // red: how much blur, green: quarter (0) or eighth (1) copy
};

class SceneOnBackBuffer : public SceneTaskTest, public ::testing::WithParamInterface<BackBufferCase> {};

TEST_P(SceneOnBackBuffer, ShowsTheSceneUprightThroughEachCopy)
{
    scene.composite();
    scene.beginBackBufferPass();
    // An all-zero filter and sight leave the colour unchanged, so what arrives on the back buffer
    // is the scene or its blurred copy alone.
    const RefPtr<CGraResource> coef = solid(GetParam().coef), clear = solid(kNone);
    g_screenView->drawCompositeQuad(scene.pair(1)->colorTexture, scene.pair(2)->colorTexture, coef, clear, clear, 0.f,
        1.f);
    ctx->endPass();
    ctx->execute();

    const auto px = host::test::readBackBuffer(g_graMgr->swapChain);
    const int w = g_graMgr->backBufferWidth, h = g_graMgr->backBufferHeight;
    // A fatal check, because the loop below indexes into these bytes.
    ASSERT_EQ(px.size(), std::size_t(w * h * 4));
    for (const Probe& p : quarters(0, 0, w, h)) {
        // Rows are packed without padding, top row first, at 4 bytes a pixel.
        const std::size_t at = (std::size_t(p.y) * std::size_t(w) + std::size_t(p.x)) * 4;
        // Puts the four bytes back into the layout of the colour constants, red lowest.
        const u32 got = u32(px[at]) | u32(px[at + 1]) << 8 | u32(px[at + 2]) << 16 | u32(px[at + 3]) << 24;
        EXPECT_EQ(got, p.rgba) << p.x << "," << p.y;
    }
}

// Sharp has no red and so shows the full-size scene; the other two have full red and pick their
// copy by green, 0 or 0xFF. Names are single words because gtest accepts only letters, digits and
// underscores here.
INSTANTIATE_TEST_SUITE_P(Copies, SceneOnBackBuffer,
    ::testing::Values(BackBufferCase{"sharp", 0u}, BackBufferCase{"quarter", 0xFF0000FFu},
        BackBufferCase{"eighth", 0xFF00FFFFu}),
    [](const ::testing::TestParamInfo<BackBufferCase>& info) { return std::string(info.param.name); });

// Hands out whatever map the test stored. A null map gives an expired weak pointer, which is the
// "no map" case. The colour does not depend on the map passed in, so that map is not read.
class FakeMapHolder : public CMapHolderServices {
public:
    std::weak_ptr<CMap> getMap() override { return map; }
    u32 darknessColour(const CMap&) override { return colour; }
    std::shared_ptr<CMap> map;
    u32 colour = 0;
};

TEST_F(SceneTaskTest, TheDarknessPassClearsToTheMapsColourOrTheDefault)
{
    FakeMapHolder holder;
    holder.colour = 0xFF2030C0u;
    // A stand-in map: the holder only hands out its address.
    auto owner = std::make_shared<int>(0);
    struct Case {
        const char* name;
        CMapHolderServices* holder;
        bool mapLoaded;
        u32 want;
    };
    // The default has red 0x4E, green 0x78 and blue 0x84, that is (78, 120, 132). The holder's own
    // colour differs in all three channels, so the two cannot be confused.
    const Case cases[] = {
        {"no holder", nullptr, false, 0xFF84784Eu},
        {"no map", &holder, false, 0xFF84784Eu},
        {"a map", &holder, true, 0xFF2030C0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The aliasing constructor shares the int's ownership but carries its address as a CMap.
        // The pointer is non-null and locks like a real one, yet must not be dereferenced.
        holder.map = c.mapLoaded ? std::shared_ptr<CMap>(owner, reinterpret_cast<CMap*>(owner.get())) : nullptr;
        g_worldServices.mapHolder = c.holder;
        ctx->state.setDepthFunc(1);
        scene.drawDarkness();
        EXPECT_EQ(ctx->state.depthFunc(), 3u);
        ctx->execute();
        // Opposite corners, (0, 0) and (959, 543), show that the clear reaches the whole target.
        expectProbes(scene.pair(4), {{0, 0, c.want}, {959, 543, c.want}}, c.name);
    }
    // The holder is local, so the global must let go of it before the test returns.
    g_worldServices.mapHolder = nullptr;
}

TEST_F(SceneTaskTest, PassesWithoutTheirPairsRecordNothing)
{
    // Pairs exist only after createPairs, which is left out here; both passes must then return
    // without recording a command.
    CSceneTask bare;
    bare.drawContext = ctx;
    bare.composite();
    bare.drawDarkness();
    EXPECT_TRUE(ctx->store().commands.empty());
}

} // namespace
