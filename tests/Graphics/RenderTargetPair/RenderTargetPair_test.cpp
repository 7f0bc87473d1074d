// A render-target pair: targets of the logical screen over wider sampled
// textures, whose texture handles follow the targets through a device rebuild.

#include "Graphics/support/GraTestEnv.h"

#include "Core/Task/TaskMgr.h"
#include "Graphics/RenderTargetPair/CRenderTargetPair.h"
#include "Graphics/Texture/CGraTexture.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "Host/d3d10/D3D10Device.h"
#include "Host/d3d10/D3D10Resources.h"
#include "Host/d3d10/D3D10Views.h"
#include "Host/d3d10/GfxReadback.h"

using namespace d3d10;

namespace {

// Runs with a task manager of its own for the whole test, because the pair's textures come from
// the texture system. The pairs are locals of the tests, so they are gone before TearDown starts.
class RenderTargetPairTest : public gfxtest::GraTest {
protected:
    void SetUp() override
    {
        gfxtest::GraTest::SetUp();
        // Created before start(), so that the task manager is there for whatever the start sets
        // going.
        g_taskMgr = new TaskMgr();
        ASSERT_TRUE(start());
    }
    void TearDown() override
    {
        // Twelve rounds let queued work, such as that left by the destroyed pair, run out while
        // the device still exists. The manager goes next and the base fixture last.
        for (int frame = 0; frame < 12; ++frame)
            g_taskMgr->runAll();
        delete g_taskMgr;
        g_taskMgr = nullptr;
        gfxtest::GraTest::TearDown();
    }
    // The device texture the pair's colour handle samples.
    static ID3D10Texture2D* sampled(CRenderTargetPair& pair)
    {
        // getView() gives the place where the view pointer is kept. Reading through it on every
        // call finds the current view, also after a rebuild has replaced it.
        ID3D10ShaderResourceView* view = *static_cast<CGraTexture*>(pair.colorTexture.get())->getView();
        return view ? view->texture() : nullptr;
    }
};

TEST_F(RenderTargetPairTest, TargetsReportTheLogicalScreenWhileTheTexturesAreWider)
{
    CRenderTargetPair pair(0);
    for (CGraRenderTarget* t : {&pair.colorTarget, &pair.depthTarget}) {
        EXPECT_EQ(t->width, 960);
        EXPECT_EQ(t->height, 544);
    }
    EXPECT_EQ(pair.colorTarget.kind, CGraRenderTargetWin::kColor);
    EXPECT_EQ(pair.depthTarget.kind, CGraRenderTargetWin::kDepth);
    for (CGraResource* r : {pair.colorTexture.get(), pair.depthTexture.get()}) {
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->width, 1024);
        EXPECT_EQ(r->height, 544);
    }
    ASSERT_NE(sampled(pair), nullptr);
    // The handle and the target must share one texture, otherwise drawing into the target would
    // not show up when sampling.
    EXPECT_EQ(sampled(pair), pair.colorTarget.sampledTexture());
}

TEST_F(RenderTargetPairTest, TheColourHandleSamplesTheRebuiltTargetAfterADeviceRebuild)
{
    CRenderTargetPair pair(0);
    // Nothing is called on the pair itself: the device rebuild alone has to renew its targets and
    // its handles.
    ASSERT_EQ(g_graMgr->recreateDevice(0, 0, 0, 0), 0);
    EXPECT_EQ(pair.colorTarget.width, 960);
    ASSERT_NE(pair.colorTarget.renderTargetView, nullptr);
    ASSERT_NE(pair.depthTarget.depthStencilView, nullptr);

    const float green[4] = {0.f, 1.f, 0.f, 1.f};
    // Written through the target's view and read through the handle's texture, so green appears
    // only if both lead to the same storage.
    g_graMgr->device->ClearRenderTargetView(pair.colorTarget.renderTargetView, green);
    ID3D10Texture2D* t = sampled(pair);
    ASSERT_EQ(t, pair.colorTarget.sampledTexture());
    const auto px = host::test::readTexturePixels(t);
    ASSERT_EQ(px.size(), 1024u * 544u * 4u);
    EXPECT_EQ(px[1], 255); // B8G8R8A8: green is the second byte
    EXPECT_EQ(px[2], 0);
}

} // namespace
