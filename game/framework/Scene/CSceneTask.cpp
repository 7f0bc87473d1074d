/*
 * Records the render passes of a frame into one draw context. beginSceneDraw resets the context
 * and points the screen view at it, which the reductions in composite draw through. composite
 * renders the scene into pair 1 and builds smaller copies in pairs 2 and 3, drawDarkness fills
 * pair 4 with a colour, and endSceneDraw executes the context. createPairs has to come first,
 * because a pass whose pairs are missing returns without drawing.
 */
#include "framework/Scene/CSceneTask.h"

#include "Graphics/CGraMgrWin.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "Graphics/RenderTargetPair/CRenderTargetPair.h"
#include "framework/App/CGameApp.h"
#include "framework/Scene/SceneDarkness.h"
#include "framework/Screen/CScreenView.h"

namespace {

constexpr u32 kDepthAlways = 7;
constexpr u32 kDepthLessEqual = 3;
constexpr i32 kWidth = 960, kHeight = 544;

void bindPair(CDrawContext* ctx, CRenderTargetPair* p)
{
    ctx->setColorTarget(&p->colorTarget, 0);
    ctx->setDepthTarget(&p->depthTarget);
}

void setArea(CDrawContext* ctx, i32 x, i32 y, i32 w, i32 h)
{
    ctx->setClipRect(x, y, w, h);
    ctx->setViewport(x, y, w, h);
}

// One reduction pass: the rectangle of `from` is drawn over the whole area of `into`.
void reduce(CDrawContext* ctx, CRenderTargetPair* into, CRenderTargetPair* from, i32 x, i32 y, i32 w, i32 h, f32 srcX,
    f32 srcY, f32 srcW, f32 srcH)
{
    bindPair(ctx, into);
    // The quad below spans the full 960 x 544 view, and this viewport shrinks it into the target
    // area. Depth is not cleared here, so callers first set the depth test to always.
    setArea(ctx, x, y, w, h);
    ctx->setClearFlags(0, 0);
    ctx->beginPass();
    if (g_screenView)
        g_screenView->drawSpriteQuad(0.f, 0.f, 0.f, f32(kWidth), f32(kHeight), from->colorTexture, srcX, srcY, srcW,
            srcH, 0xFFFFFFFFu, 0);
    ctx->endPass();
}

} // namespace

// The context is borrowed from the app and is null without one, hence the checks in the methods
// below.
CSceneTask::CSceneTask() : drawContext(g_gameApp ? g_gameApp->drawContext : nullptr) {}

CSceneTask::~CSceneTask()
{
    // Pair numbers count from 1, array slots from 0.
    for (u32 n : {5u, 4u, 1u, 2u, 3u}) {
        delete targetPairs[n - 1];
        targetPairs[n - 1] = nullptr;
    }
    drawContext = nullptr;
}

// Pairs that exist are kept, so a repeated call fills only empty slots. The last pair alone is
// constructed with 1.
void CSceneTask::createPairs()
{
    for (u32 i = 0; i < kPairs; ++i)
        if (!targetPairs[i])
            targetPairs[i] = new CRenderTargetPair(i == kPairs - 1 ? 1 : 0);
}

void CSceneTask::drawDarkness()
{
    CDrawContext* ctx = drawContext;
    CRenderTargetPair* p = pair(4);
    if (!ctx || !p)
        return;
    ctx->state.setDepthFunc(kDepthAlways);
    bindPair(ctx, p);
    setArea(ctx, 0, 0, kWidth, kHeight);
    ctx->clearColor = currentDarknessColour(kDarknessDefault);
    ctx->clearDepth = 1.f;
    ctx->clearStencil = 0;
    ctx->setClearFlags(1, 1);
    // Nothing is drawn between begin and end: the pass exists for its clear.
    ctx->beginPass();
    ctx->endPass();
    ctx->state.setDepthFunc(kDepthLessEqual);
}

void CSceneTask::composite()
{
    CDrawContext* ctx = drawContext;
    CRenderTargetPair* p1 = pair(1);
    CRenderTargetPair* p2 = pair(2);
    CRenderTargetPair* p3 = pair(3);
    if (!ctx || !p1 || !p2 || !p3)
        return;
    // The scene pass.
    bindPair(ctx, p1);
    setArea(ctx, 0, 0, kWidth, kHeight);
    ctx->clearColor = 0xFF000000u;
    ctx->clearDepth = 1.f;
    ctx->clearStencil = 0;
    ctx->setClearFlags(1, 1);
    ctx->beginPass();
    // In mode 1 the fade goes in before the scene, so the scene is drawn over it.
    if (g_screenView && g_screenView->fadeMode == 1)
        g_screenView->drawFade();
    drawScene();
    ctx->endPass();
    // The reductions never clear: what lies outside their rectangles stays.
    ctx->state.setDepthFunc(kDepthAlways);
    // Each step halves the size: 480 x 272, 240 x 136, then 120 x 68. Source and target alternate
    // between pairs so that no pass reads the texture it is writing. In pair 2 the copies end up
    // side by side, starting at x = 0, 480 and 720.
    reduce(ctx, p2, p1, 0, 0, 480, 272, 0.f, 0.f, 960.f, 544.f);
    reduce(ctx, p3, p2, 480, 0, 240, 136, 0.f, 0.f, 480.f, 272.f);
    reduce(ctx, p2, p3, 720, 0, 120, 68, 480.f, 0.f, 240.f, 136.f);
    // The effects read the quarter-size copy from pair 2 beside the other two,
    // so it is copied over from pair 3 to the same place.
    reduce(ctx, p2, p3, 480, 0, 240, 136, 480.f, 0.f, 240.f, 136.f);
    // Later draws test depth as usual again.
    ctx->state.setDepthFunc(kDepthLessEqual);
}

void CSceneTask::beginBackBufferPass()
{
    CDrawContext* ctx = drawContext;
    if (!ctx || !g_graMgr)
        return;
    ctx->setColorTarget(g_graMgr->colorTarget, 0);
    ctx->setDepthTarget(g_graMgr->depthTarget);
    ctx->setClipRect(0, 0, g_graMgr->backBufferWidth, g_graMgr->backBufferHeight);
    ctx->setViewport(0, 0, g_graMgr->backBufferWidth, g_graMgr->backBufferHeight);
    ctx->clearColor = 0xFF000000u;
    ctx->clearDepth = 1.f;
    ctx->setClearFlags(1, 1);
    // The pass stays open: the caller draws into it and must end it.
    ctx->beginPass();
}

void CSceneTask::beginSceneDraw()
{
    if (drawContext)
        drawContext->reset();
    if (!g_screenView)
        return;
    g_screenView->target = drawContext;
    g_screenView->offsetX = g_screenView->offsetY = 0.f;
    g_screenView->scaleX = g_screenView->scaleY = 1.f;
    g_screenView->rectX = g_screenView->rectY = 0.f;
    g_screenView->rectWidth = f32(kWidth);
    g_screenView->rectHeight = f32(kHeight);
    if (drawContext)
        g_screenView->viewMatrix = drawContext->viewMatrix;
}

void CSceneTask::endSceneDraw()
{
    if (drawContext)
        drawContext->execute();
}
