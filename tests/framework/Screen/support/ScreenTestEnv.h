#pragma once
// A started graphics layer with the game's programs and layouts in the
// resource table, a screen view on the plain 960 x 544 screen and a draw
// context of the test's own; helpers for textures, recorded draws and
// read-back.

#include "Graphics/support/GraTestEnv.h"

#include "Core/Task/TaskMgr.h"
#include "Graphics/CGraConstBlock.h"
#include "Graphics/CGraFrameArena.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "Graphics/RenderTargetPair/CRenderTargetPair.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "Graphics/Texture/TextureFormats.h"
#include "Graphics/Util/CGraUtil.h"
#include "Host/d3d10/GfxReadback.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/GraResTable/GameShaders.h"
#include "framework/Screen/CScreenView.h"

#include <vector>

namespace screentest {

class ScreenTest : public gfxtest::GraTest {
protected:
    void SetUp() override
    {
        gfxtest::GraTest::SetUp();
        g_taskMgr = new TaskMgr();
        ASSERT_TRUE(start());
        // The arena outlives each test's graphics start: begin on a fresh slot.
        g_graFrameArena->advance(true);
        graUtilInit();
        g_graResTable = new CGraResTable();
        registerGameShaders();
        registerVertexLayouts();
        g_screenView = new CScreenView();
        ctx = new CDrawContext();
        g_screenView->target = ctx;
        g_screenView->scaleX = g_screenView->scaleY = 1.f;
    }
    void TearDown() override
    {
        delete ctx;
        ctx = nullptr;
        delete g_screenView;
        g_screenView = nullptr;
        delete g_graResTable;
        g_graResTable = nullptr;
        // Textures released in the test are freed by their deferred tasks.
        for (int frame = 0; frame < 12 && g_taskMgr; ++frame)
            g_taskMgr->runAll();
        delete g_taskMgr;
        g_taskMgr = nullptr;
        gfxtest::GraTest::TearDown();
    }

    // A texture of `w` x `h` RGBA pixels (red in the low byte), row 0 at the top.
    static RefPtr<CGraResource> texture(int w, int h, const std::vector<u32>& rgba)
    {
        RefPtr<CGraResource> t;
        std::vector<u32> copy = rgba;
        g_textureMgr->createTextureNoPalette(&t, copy.data(), w, h, u32(copy.size() * 4), texture_format::kRgba8, 0,
            "test", 0, 0, 0);
        return t;
    }
    static RefPtr<CGraResource> solid(u32 rgba) { return texture(1, 1, {rgba}); }

    // The draws recorded so far, in recording order.
    std::vector<const DrawCommand*> draws() const
    {
        std::vector<const DrawCommand*> out;
        for (const DrawCommand& c : ctx->store().commands)
            if (c.opcode == kDrawOpDraw)
                out.push_back(&c);
        return out;
    }
    static const f32* floats(const DrawCommand* c) { return static_cast<const f32*>(c->draw.vertices); }
    static bool uses(const DrawCommand* c, i32 programId)
    {
        return c->constBlock && c->constBlock->program && c->constBlock->program == g_graResTable->getShader(programId);
    }

    // A colour pixel of a B8G8R8A8 texture as RGBA with red in the low byte.
    static u32 pixelBgra(const std::vector<std::uint8_t>& px, int width, int x, int y)
    {
        const std::size_t at = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
        return u32(px[at + 2]) | u32(px[at + 1]) << 8 | u32(px[at]) << 16 | u32(px[at + 3]) << 24;
    }

    // Opens a cleared pass on the pair's targets over the logical screen.
    void beginPairPass(CRenderTargetPair& pair, u32 clearRgba)
    {
        ctx->setColorTarget(&pair.colorTarget, 0);
        ctx->setDepthTarget(&pair.depthTarget);
        ctx->setClipRect(0, 0, 960, 544);
        ctx->setViewport(0, 0, 960, 544);
        ctx->clearColor = clearRgba;
        ctx->clearDepth = 1.f;
        ctx->setClearFlags(1, 1);
        ctx->beginPass();
    }
    // The pixels of a pair's colour texture (1024 x 544, B8G8R8A8).
    static std::vector<std::uint8_t> pairPixels(CRenderTargetPair& pair)
    {
        return host::test::readTexturePixels(pair.colorTarget.sampledTexture());
    }
    static u32 pairPixel(const std::vector<std::uint8_t>& px, int x, int y)
    {
        return pixelBgra(px, int(CRenderTargetPair::kTextureWidth), x, y);
    }

    CDrawContext* ctx = nullptr;
};

} // namespace screentest
