// The stand-in boot scene's frame: one pass on the back buffer, letterboxed,
// with the ground, the sprites, the animations and the text windows.
#include "framework/Boot/CStandInBootScene.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Graphics/CGraMgrWin.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "Host/d3d10/GfxReadback.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieSystem.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/Screen/CScreenView.h"
#include "framework/Text/CMessageWindowMgr.h"

#include <cstdio>

namespace {

constexpr u32 kDepthAlways = 7;
constexpr u32 kGround = 0xFF302820u; // packed with red in the low byte
constexpr u32 kOpaqueWhite = 0xFFFFFFFFu;

// Builds a row-vector matrix from the 960 x 544 logical screen, y down, to clip space. The last
// row holds the offsets, so (0, 0) goes to (-1, 1), (480, 272) to (0, 0) and (960, 544) to (1,
// -1). A part at z 0 lands at depth 0.5.
Mtx44 screenProjection()
{
    Mtx44 m{};
    m.m[0][0] = 2.f / 960.f;
    m.m[1][1] = -2.f / 544.f;
    m.m[2][2] = -0.5f;
    m.m[3][0] = -1.f;
    m.m[3][1] = 1.f;
    m.m[3][2] = 0.5f;
    m.m[3][3] = 1.f;
    return m;
}

} // namespace

void CStandInBootScene::drawSkipped()
{
    // The Pixie build still runs on a frame that is not drawn, under the same state test as
    // draw().
    if (g_pixieMgr && state > 0)
        g_pixieMgr->runBuild();
}

void CStandInBootScene::drawContent()
{
    CScreenView* view = g_screenView;
    if (whiteTexture && whiteTexture->texture)
        view->drawSpriteQuad(0.f, 0.f, 0.f, 960.f, 544.f, whiteTexture->texture, 0.f, 0.f, 1.f, 1.f, kGround, 0);
    for (i32 i = 0; i < i32(spriteFiles.size()); ++i) {
        // Null entries keep their place in the list, so a missing sprite leaves a gap and the
        // others stay in their own slots.
        CTextureFile* f = spriteFiles[size_t(i)];
        if (!f || !f->texture)
            continue;
        view->drawSpriteQuad(spriteLeft(i), kSpriteTop, 0.f, kSpriteSize, kSpriteSize, f->texture, 0.f, 0.f,
            f32(f->width), f32(f->height), kOpaqueWhite, 0);
    }
    for (RefPtr<PixieInstance>& a : animations)
        if (a) {
            // The context is handed over again on each frame, before the draw that uses it.
            a->drawContext = drawContext;
            a->draw(0);
        }
    if (CMessageWindowMgr* windows = g_graResTable->messageWindowMgr) {
        windows->frameContext = drawContext;
        windows->draw();
    }
}

void CStandInBootScene::draw()
{
    CDrawContext* ctx = drawContext;
    if (!ctx || !g_graMgr || !g_screenView || state == 0)
        return;
    beginSceneDraw();
    // The animations' parts are placed in screen pixels; the screen
    // projection takes them to the device.
    ctx->viewMatrix = screenProjection();
    // The matrix was written straight into the field, so the context has to be told that it
    // changed.
    ctx->matricesDirty = 1;
    g_screenView->viewMatrix = ctx->viewMatrix;
    ctx->state.setDepthFunc(kDepthAlways);
    // The build comes before drawContent(), which draws the animations in this same frame.
    if (g_pixieMgr)
        g_pixieMgr->runBuild();

    const DisplaySettings& ds = getDisplaySettings();
    i32 x = ds.viewportX.load(), y = ds.viewportY.load();
    i32 w = ds.viewportWidth.load(), h = ds.viewportHeight.load();
    // A letterbox that is empty or larger than the back buffer is replaced by the whole buffer.
    // With a 1280 x 720 buffer, a stored width of 1920 fails the test at x 0.
    if (w <= 0 || h <= 0 || x + w > g_graMgr->backBufferWidth || y + h > g_graMgr->backBufferHeight) {
        x = y = 0;
        w = g_graMgr->backBufferWidth;
        h = g_graMgr->backBufferHeight;
    }
    beginBackBufferPass();
    // The pass is closed and opened again so that the clip, viewport and clear flags are set
    // between passes. Flags of 0 request no clear in the second one.
    ctx->endPass();
    ctx->setClipRect(x, y, w, h);
    ctx->setViewport(x, y, w, h);
    ctx->setClearFlags(0, 0);
    ctx->beginPass();
    // The screen fade goes under the content or over it, by its mode.
    if (g_screenView->fadeMode == 1)
        g_screenView->drawFade();
    // Order is layering here: a fade of mode 1 is already down, one of mode 0 follows, and other
    // modes draw none.
    drawContent();
    if (g_screenView->fadeMode == 0)
        g_screenView->drawFade();
    ctx->endPass();
    endSceneDraw();
    dumpFrameIfAsked();
}

void CStandInBootScene::dumpFrameIfAsked()
{
    if (dumpPath.empty() || dumped || frames < dumpFrame || !g_graMgr)
        return;
    // The back buffer is R8G8B8A8; a PPM keeps the three colours.
    const std::vector<u8> pixels = host::test::readBackBuffer(g_graMgr->swapChain);
    const i32 w = g_graMgr->backBufferWidth, h = g_graMgr->backBufferHeight;
    // The copy loop below steps by four bytes per pixel, so the size must match exactly: 960 x 544
    // needs 2088960 bytes.
    if (pixels.size() != size_t(w) * size_t(h) * 4) {
        JN_LOG(2, "stand-in boot: the back buffer could not be read");
        return;
    }
    std::FILE* f = std::fopen(dumpPath.c_str(), "wb");
    if (!f) {
        JN_LOG(2, "stand-in boot: cannot write " + dumpPath);
        return;
    }
    std::fprintf(f, "P6\n%d %d\n255\n", w, h);
    for (size_t i = 0; i < pixels.size(); i += 4)
        std::fwrite(&pixels[i], 1, 3, f);
    std::fclose(f);
    // Set only after a complete write; a failed read or open leaves it false, and the dump is
    // tried again on the next drawn frame.
    dumped = true;
    JN_LOG(1, "stand-in frame dump written at frame " + std::to_string(frames));
}
