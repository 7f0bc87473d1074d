/*
 * Prepares a draw context for one frame of a 960 x 544 logical screen. begin resets the recording
 * and points the screen view at it; beginLetterboxPass then selects the back buffer, blackens it
 * and leaves a pass open for the caller to draw into and end.
 */
#include "flow/Boot/ScreenFrame.h"

#include "Graphics/CGraMgrWin.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieSystem.h"
#include "framework/Display/DisplaySettings.h"
#include "framework/Screen/CScreenView.h"

namespace screenframe {

namespace {
constexpr u32 kSortByType = 2;
} // namespace

Mtx44 screenProjection()
{
    // The translation sits in row 3, so a point multiplies from the left as a row vector: x 960
    // gives 960 * 2/960 - 1 = 1, y 544 gives -2 + 1 = -1, and depth 0 gives 0.5.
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

void begin(CDrawContext* context)
{
    if (context) {
        context->reset();
        context->sortType = kSortByType;
        context->viewMatrix = screenProjection();
        context->matricesDirty = 1;
    }
    if (g_pixieMgr)
        g_pixieMgr->runBuild();
    if (CScreenView* view = g_screenView) {
        view->target = context;
        view->offsetX = view->offsetY = 0.f;
        view->scaleX = view->scaleY = 1.f;
        view->rectX = view->rectY = 0.f;
        view->rectWidth = 960.f;
        view->rectHeight = 544.f;
        view->viewMatrix = screenProjection();
    }
}

void beginLetterboxPass(CDrawContext* context)
{
    if (!context || !g_graMgr)
        return;
    const i32 bufferW = g_graMgr->backBufferWidth, bufferH = g_graMgr->backBufferHeight;
    context->setColorTarget(g_graMgr->colorTarget, 0);
    context->setDepthTarget(g_graMgr->depthTarget);
    context->setClipRect(0, 0, bufferW, bufferH);
    context->setViewport(0, 0, bufferW, bufferH);
    context->clearColor = 0xFF000000u;
    context->clearDepth = 1.f;
    context->setClearFlags(1, 1);
    // Nothing is drawn between begin and end: this pass exists for its clear, made while the clip
    // still covers the whole buffer so that the bars turn black too.
    context->beginPass();
    context->endPass();

    const DisplaySettings& ds = getDisplaySettings();
    i32 x = ds.viewportX.load(), y = ds.viewportY.load();
    i32 w = ds.viewportWidth.load(), h = ds.viewportHeight.load();
    // In a 1280 x 720 buffer, a width of 1280 at x 10 reaches 1290 and falls back to the whole
    // buffer.
    if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > bufferW || y + h > bufferH) {
        x = y = 0;
        w = bufferW;
        h = bufferH;
    }
    context->setClipRect(x, y, w, h);
    context->setViewport(x, y, w, h);
    // Clearing is switched off so that the second pass keeps what the first one left.
    context->setClearFlags(0, 0);
    context->beginPass();
}

void clearFade()
{
    if (CScreenView* view = g_screenView) {
        view->fadeColour = view->fadeStartColour = view->fadeTargetColour = 0;
        view->fadeFrames = view->fadeCounter = 0;
    }
}

} // namespace screenframe
