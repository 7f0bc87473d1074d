// Executing recorded frames on the device: clears, render states, passes,
// vertex lists around the index and scratch limits, culling and stencil.
#include "Graphics/DrawContext/DrawSceneFixture.h"

#include "Graphics/Util/GraUtilDrawRect.h"
#include "Host/d3d10/D3D10States.h"
#include "Host/d3d10/GfxFaults.h"

#include <functional>
#include <list>
#include <string>
#include <vector>

using namespace d3d10;
using drawtest::expectNear;
using drawtest::kSize;
using drawtest::Rgba;

namespace {

struct VertexVC {
    float x, y, z;
    u8 rgba[4];
};

const Rgba kBlack = {0, 0, 0, 1};
const Rgba kRed = {1, 0, 0, 1};

class DrawContextOnGL : public drawtest::DrawScene {
protected:
    void SetUp() override
    {
        DrawScene::SetUp();
        g_graUtilTarget = ctx.get();
    }
    void TearDown() override
    {
        g_graUtilTarget = nullptr;
        DrawScene::TearDown();
    }
    // A plain-colour draw of `vertices` (pair 0, replace) with the context's state.
    void drawPlain(const std::vector<VertexVC>& vertices, u32 primitive = kDrawTriangleList)
    {
        ctx->program = g_graUtil->programs[0];
        ctx->vertexLayout = g_graUtil->layoutIndex(0);
        ctx->draw(0, 0.5f, vertices.data(), sizeof(VertexVC), u32(vertices.size()), primitive);
    }
    // Runs `fn` right after the command at list position `index` has executed.
    void after(std::size_t index, std::function<void()> fn)
    {
        hooks.push_back(std::move(fn));
        DrawCommand& c = ctx->store().commands.at(index);
        c.completion = [](CDrawContext*, void* f) { (*static_cast<std::function<void()>*>(f))(); };
        c.completionArgument = &hooks.back();
    }
    static std::vector<VertexVC> triangle(float x0, float y0, float x1, float y1, float x2, float y2)
    {
        return {{x0, y0, 0.5f, {255, 0, 0, 255}}, {x1, y1, 0.5f, {255, 0, 0, 255}}, {x2, y2, 0.5f, {255, 0, 0, 255}}};
    }

    std::list<std::function<void()>> hooks;
};

TEST_F(DrawContextOnGL, APassBeginClearsToThePackedColourWithRedInTheLowByte)
{
    struct Case {
        u32 packed;
        Rgba expected;
    };
    const Case cases[] = {{0xFF84784Eu, {0.306f, 0.471f, 0.518f, 1.f}}, {0xFF000000u, {0, 0, 0, 1}}};
    for (const Case& c : cases) {
        beginFrame(c.packed);
        endFrame();
        const Rgba got = pixel(10, 10);
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_NEAR(got[ch], c.expected[ch], 1.5f / 255.f) << std::hex << c.packed << " channel " << ch;
    }
}

TEST_F(DrawContextOnGL, StatesReachTheDeviceOnlyWhenTheyChange)
{
    const auto tri = triangle(0, 0, 8, 0, 0, 8);
    for (int frame = 0; frame < 2; ++frame) {
        beginFrame(0xff000000u);
        ctx->state.setDefaults();
        drawPlain(tri);
        drawPlain(tri);
        drawPlain(tri); // three identical draws: both parts applied once
        ctx->state.setStencilPassOp(2);
        drawPlain(tri); // only the depth-stencil part changes
        ctx->state.setCullMode(2);
        drawPlain(tri); // only the rasteriser part changes
        endFrame();
    }
    // The first draw after each pass begin applies both parts again.
    EXPECT_EQ(ctx->depthStencilApplies, 4u);
    EXPECT_EQ(ctx->rasterizerApplies, 4u);
}

TEST_F(DrawContextOnGL, ARefusedDepthStencilStateIsTriedAgainByTheNextDraw)
{
    const auto tri = triangle(0, 0, 8, 0, 0, 8);
    beginFrame(0xff000000u);
    ctx->state.setDefaults();
    drawPlain(tri);
    endFrame();
    const u32 depthStencilBefore = ctx->depthStencilApplies;
    const u32 rasterizerBefore = ctx->rasterizerApplies;

    beginFrame(0xff000000u);
    ctx->state.setDefaults();
    drawPlain(tri); // known state: no device call needed to make it
    ctx->state.setStencilPassOp(2);
    ctx->state.setCullMode(1);
    drawPlain(tri); // its depth-stencil state is refused; its rasteriser state is not
    drawPlain(tri); // the same bits: the depth-stencil part must be tried again
    ctx->sortType = 0;
    host::test::failDepthStencilStates(E_OUTOFMEMORY, 1);
    endFrame();
    EXPECT_EQ(ctx->depthStencilApplies - depthStencilBefore, 2u);
    EXPECT_EQ(ctx->rasterizerApplies - rasterizerBefore, 2u);
}

TEST_F(DrawContextOnGL, VertexListsUseTheSharedIndicesUpTo65535AndNothingFrom4MB)
{
    struct Case {
        const char* name;
        u32 count;
        UINT indexed;
        UINT plain;
        bool failMap;
    };
    const Case cases[] = {
        {"65,535 vertices", 65535, 1, 0, false},
        {"65,536 vertices", 65536, 0, 1, false},
        {"4 MB", 4u << 16, 0, 0, false},
        {"stride x count past 32 bits", 0x10000001u, 0, 0, false},
        {"map refused", 3, 0, 0, true},
    };
    std::vector<VertexVC> vertices(65536, VertexVC{0, 0, 0.5f, {0, 0, 0, 0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        beginFrame(0xff000000u);
        ctx->program = g_graUtil->programs[0];
        ctx->vertexLayout = g_graUtil->layoutIndex(0);
        ctx->draw(0, 0, vertices.data(), sizeof(VertexVC), c.count, kDrawTriangleList);
        if (c.failMap)
            host::test::failGfxCall(host::test::GfxCall::Map, E_FAIL, 1);
        const ID3D10Device::DrawCounts before = device()->drawCounts;
        endFrame();
        EXPECT_EQ(device()->drawCounts.indexedDraws - before.indexedDraws, c.indexed);
        EXPECT_EQ(device()->drawCounts.draws - before.draws, c.plain);
        if (c.indexed + c.plain) {
            EXPECT_EQ(device()->drawCounts.lastCount, c.count);
        }
    }
}

TEST_F(DrawContextOnGL, APassBindsItsTargetsUpToTheHighestSlotAndItsEndUnbindsEverything)
{
    CGraRenderTarget second;
    second.createColor(0, kSize, kSize);
    ctx->reset();
    ctx->setColorTarget(&colour, 0);
    ctx->setColorTarget(&second, 2); // slot 1 stays empty
    ctx->setDepthTarget(&depth);
    ctx->beginPass();
    graUtilDrawRect(0, 0, 0.5f, 8, 8, 0xff0000ffu, 0);
    ctx->endPass();
    ctx->setColorTarget(nullptr, 0);
    ctx->setColorTarget(nullptr, 2);
    ctx->beginPass(); // a depth target alone
    ctx->endPass();

    after(1, [&] {
        ID3D10RenderTargetView* views[3] = {};
        ID3D10DepthStencilView* dsv = nullptr;
        device()->OMGetRenderTargets(3, views, &dsv);
        EXPECT_EQ(views[0], colour.renderTargetView);
        EXPECT_EQ(views[1], nullptr);
        EXPECT_EQ(views[2], second.renderTargetView);
        EXPECT_EQ(dsv, depth.depthStencilView);
        for (auto*& v : views)
            safeRelease(v);
        safeRelease(dsv);
    });
    after(2, [&] {
        ID3D10VertexShader* vs = nullptr;
        device()->VSGetShader(&vs);
        EXPECT_NE(vs, nullptr); // something to unbind
        safeRelease(vs);
    });
    after(3, [&] {
        ID3D10VertexShader* vs = nullptr;
        ID3D10PixelShader* ps = nullptr;
        ID3D10Buffer* constants[2] = {};
        ID3D10ShaderResourceView* view = nullptr;
        ID3D10RenderTargetView* target = nullptr;
        ID3D10DepthStencilView* dsv = nullptr;
        ID3D10DepthStencilState* dss = nullptr;
        device()->VSGetShader(&vs);
        device()->PSGetShader(&ps);
        device()->VSGetConstantBuffers(0, 1, &constants[0]);
        device()->PSGetConstantBuffers(0, 1, &constants[1]);
        device()->PSGetShaderResources(0, 1, &view);
        device()->OMGetRenderTargets(1, &target, &dsv);
        device()->OMGetDepthStencilState(&dss, nullptr);
        EXPECT_EQ(vs, nullptr);
        EXPECT_EQ(ps, nullptr);
        EXPECT_EQ(constants[0], nullptr);
        EXPECT_EQ(constants[1], nullptr);
        EXPECT_EQ(view, nullptr);
        EXPECT_EQ(target, nullptr);
        EXPECT_EQ(dsv, nullptr);
        EXPECT_EQ(dss, nullptr);
    });
    after(5, [&] { // the second pass begin
        ID3D10RenderTargetView* target = nullptr;
        ID3D10DepthStencilView* dsv = nullptr;
        device()->OMGetRenderTargets(1, &target, &dsv);
        EXPECT_EQ(target, nullptr);
        EXPECT_EQ(dsv, depth.depthStencilView);
        safeRelease(dsv);
    });
    ASSERT_EQ(ctx->store().commands.size(), 7u); // targets, begin, draw, end, targets, begin, end
    ctx->execute();
}

TEST_F(DrawContextOnGL, CullingFollowsTheWindingAsTheScreenShowsIt)
{
    struct Case {
        u32 winding;
        u32 cull;
        bool drawn;
    };
    const Case cases[] = {
        {0, 0, true}, {0, 2, true}, {1, 2, false}, {1, 1, true}, {0, 1, false}, {2, 1, false},
    };
    // Clockwise as shown: top left, top right, bottom left.
    const auto clockwise = triangle(0, 0, kSize, 0, 0, kSize);
    for (const Case& c : cases) {
        beginFrame(0xff000000u);
        ctx->state.setDefaults();
        ctx->state.setWinding(c.winding);
        ctx->state.setCullMode(c.cull);
        drawPlain(clockwise);
        endFrame();
        expectNear(pixel(8, 8), c.drawn ? kRed : kBlack,
                   ("winding " + std::to_string(c.winding) + " cull " + std::to_string(c.cull)).c_str());
    }
}

TEST_F(DrawContextOnGL, AStencilMaskLimitsALaterEqualDraw)
{
    beginFrame(0xff000000u);
    ctx->sortType = 0;
    ctx->state.setDefaults();
    ctx->state.setDepthFunc(7);
    ctx->state.setStencilRef(1);
    ctx->setStencil(7, 0, 0, 2, 0xff, 0xff); // always; replace on pass
    graUtilDrawRect(0, 0, 0.5f, kSize / 2, kSize, 0xffffffffu, 5); // the left half, colour kept
    ctx->setStencil(2, 0, 0, 0, 0xff, 0x00); // equal
    graUtilDrawRect(0, 0, 0.5f, kSize, kSize, 0xff0000ffu, 0);
    endFrame();
    expectNear(pixel(8, 30), kRed, "inside the mask");
    expectNear(pixel(50, 30), kBlack, "outside the mask");
}

TEST_F(DrawContextOnGL, AViewportInsideAPassAppliesAtOnceAndThePassBeginRestoresTheStoredOne)
{
    beginFrame(0xff000000u);
    ctx->setViewport(0, 0, kSize / 2, kSize / 2);
    graUtilDrawRect(0, 0, 0.5f, kSize, kSize, 0xff0000ffu, 0);
    endFrame();
    expectNear(pixel(8, 8), kRed, "inside the small viewport");
    expectNear(pixel(40, 40), kBlack, "outside it");
    beginFrame(0xff000000u);
    graUtilDrawRect(0, 0, 0.5f, kSize, kSize, 0xff0000ffu, 0);
    endFrame();
    expectNear(pixel(40, 40), kRed, "the stored viewport again");
}

TEST_F(DrawContextOnGL, AfterTheDeviceIsMadeAgainTheSameFrameDrawsAsBeforeAndTheOldDeviceIsLetGo)
{
    // A stencil mask and two programs: targets, programs, input layouts,
    // shared indices, scratch buffers and state objects all belong to the device.
    auto maskedFrame = [&] {
        beginFrame(0xff000000u);
        ctx->sortType = 0;
        ctx->state.setDefaults();
        ctx->state.setDepthFunc(7);
        ctx->state.setStencilRef(1);
        ctx->setStencil(7, 0, 0, 2, 0xff, 0xff);
        graUtilDrawRect(0, 0, 0.5f, kSize / 2, kSize, 0xffffffffu, 5);
        ctx->setStencil(2, 0, 0, 0, 0xff, 0x00);
        graUtilDrawRect(0, 0, 0.5f, kSize, kSize, 0xff0000ffu, 0);
        endFrame();
        expectNear(pixel(8, 30), kRed, "inside the mask");
        expectNear(pixel(50, 30), kBlack, "outside the mask");
    };
    maskedFrame();
    ID3D10Device* old = device();
    old->AddRef();
    ASSERT_EQ(g_graMgr->recreateDevice(0, 0, 0, 0), 0);
    ASSERT_NE(device(), old);
    // The fixture's targets were made before the manager existed, so they are
    // not in its list of device resources: they are made again here, and the
    // read-back texture is the rebuilt colour target's.
    d3d10::safeRelease(texture);
    texture = colour.makeSampleable(kSize, kSize);
    ASSERT_NE(texture, nullptr);
    depth.release();
    depth.createDepth(0, kSize, kSize);
    const ID3D10Device::DrawCounts before = device()->drawCounts;
    maskedFrame();
    EXPECT_EQ(device()->drawCounts.indexedDraws + device()->drawCounts.draws - before.indexedDraws - before.draws, 2u);
    EXPECT_EQ(old->Release(), 0u) << "an object of the old device is still held";
}

} // namespace
