/*
 * Draws a plain test picture, a coloured ground with a moving square, through the scene passes and
 * the final composite to the back buffer. enter() makes the screen view and resource table if they
 * are missing, and the destructor deletes only those this scene made. Without a draw context or
 * screen view, draw() falls back to a plain clear.
 */
#include "framework/App/CTemporaryScene.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Graphics/CGraMgrWin.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "Graphics/RenderTargetPair/CRenderTargetPair.h"
#include "Graphics/Texture/CGraTextureMgr.h"
#include "Graphics/Texture/TextureFormats.h"
#include "Host/d3d10/D3D10Device.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/GraResTable/GameShaders.h"
#include "framework/Screen/CScreenView.h"

#include <string>

namespace {

// One texel is enough for a solid colour, as the quad's own colour tints the white one. The result
// is empty without a texture manager.
RefPtr<CGraResource> solidTexture(u32 rgba, const char* name)
{
    RefPtr<CGraResource> t;
    if (g_textureMgr)
        g_textureMgr->createTextureNoPalette(&t, &rgba, 1, 1, 4, texture_format::kRgba8, 0, name, 0, 0, 0);
    return t;
}

} // namespace

CTemporaryScene::~CTemporaryScene()
{
    JN_LOG(1, "temporary scene ran " + std::to_string(frames) + " frames");
    white.reset();
    clear.reset();
    if (m_madeScreenView) {
        delete g_screenView;
        g_screenView = nullptr;
    }
    if (m_madeResTable) {
        delete g_graResTable;
        g_graResTable = nullptr;
    }
}

void CTemporaryScene::enter()
{
    JN_LOG(1, "temporary scene entered");
    if (!g_screenView) {
        g_screenView = new CScreenView();
        m_madeScreenView = true;
    }
    if (!g_graResTable) {
        g_graResTable = new CGraResTable();
        m_madeResTable = true;
        registerGameShaders();
        registerVertexLayouts();
    }
    createPairs();
    white = solidTexture(0xFFFFFFFFu, "temporary_scene_white");
    clear = solidTexture(0u, "temporary_scene_clear");
}

void CTemporaryScene::update()
{
    ++frames;
    if (g_screenView)
        g_screenView->stepFade();
}

void CTemporaryScene::drawScene()
{
    // A dusk-coloured ground and a square that crosses the screen, so a window shows that frames run.
    g_screenView->drawSpriteQuad(0.f, 0.f, 0.f, 960.f, 544.f, white, 0.f, 0.f, 1.f, 1.f, 0xFF84784Eu, 0);
    // One unit per update, back to 0 after 960 frames, about 16 seconds at 60 per second. The
    // height 236 centres the square: (544 - 72) / 2.
    const f32 x = f32(frames % 960);
    g_screenView->drawSpriteQuad(x, 236.f, 1.f, 72.f, 72.f, white, 0.f, 0.f, 1.f, 1.f, 0xFFD8E8F0u, 1);
}

void CTemporaryScene::draw()
{
    CDrawContext* ctx = drawContext;
    if (!g_graMgr || !g_graMgr->colorTarget || !g_graMgr->depthTarget)
        return;
    if (!ctx || !g_screenView) {
        // Without a draw context the frame is only cleared, so the window still shows one colour.
        if (g_graMgr->device1 && g_graMgr->backBufferView) {
            // The same colour as the ground in drawScene(), whose 0xFF84784E holds red in the low
            // byte: 0x4E is 78, and 78 / 255 is 0.306.
            const float dusk[4] = {0.306f, 0.471f, 0.518f, 1.0f};
            g_graMgr->device1->ClearRenderTargetView(g_graMgr->backBufferView, dusk);
        }
        return;
    }
    beginSceneDraw();
    composite();
    drawDarkness();

    beginBackBufferPass();
    // If a pair is missing only the composite is left out; the pass is still ended below. The
    // clear texture fills the two inputs this scene has no picture for.
    if (pair(1) && pair(2) && pair(4))
        g_screenView->drawCompositeQuad(pair(1)->colorTexture, pair(2)->colorTexture, clear, pair(4)->colorTexture,
            clear, 0.f, 1.f);
    if (g_screenView->fadeMode == 0)
        g_screenView->drawFade();
    ctx->endPass();
    endSceneDraw();
}
