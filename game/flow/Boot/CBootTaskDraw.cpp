// The boot scene's frame: the logos with their fade, the loading display
// and the first-run notice, over the letterboxed back buffer.
#include "flow/Boot/CBootTask.h"

#include "Graphics/DrawContext/CDrawContext.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieSystem.h"
#include "flow/Boot/ScreenFrame.h"
#include "flow/Game/ItemWheelDraw.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/Screen/CScreenView.h"
#include "framework/Text/CMessageWindowMgr.h"

namespace {
constexpr u32 kDepthAlways = 7;
constexpr u32 kWhite = 0xFFFFFFFFu;
} // namespace

void CBootTask::drawSkipped()
{
    if (g_pixieMgr)
        g_pixieMgr->runBuild();
}

void CBootTask::drawLogo(const CTextureFile* logo)
{
    CScreenView* view = g_screenView;
    // A logo that settled without loading has no texture; its states still run their full length
    // with nothing drawn.
    if (!view || !logo || !logo->texture)
        return;
    // The logo's own texel at (4, 4) is its background colour.
    view->drawSpriteQuad(0.f, 0.f, 1.f, 960.f, 544.f, logo->texture, 4.f, 4.f, 0.f, 0.f, kWhite, 0);
    // Half-size and centred on the 960 by 544 screen: (960 - 512) / 2 = 224 and (544 - 512) / 2 =
    // 16.
    view->drawSpriteQuad(224.f, 16.f, 1.f, 512.f, 512.f, logo->texture, 0.f, 0.f, 1024.f, 1024.f, kWhite, 1);
    // Relies on update() keeping the alpha within 0 to 255, so that it fits the top byte.
    const u32 alpha = u32(logoFadeAlpha) << 24;
    // Fading in, the cover stays black. Fading out, it starts white and darkens as it thickens:
    // alpha 100 gives grey 155, so the overlay is 0x649B9B9B.
    const u32 grey = logoFadePhase == 2 ? u32(255 - logoFadeAlpha) : 0u;
    const u32 overlay = alpha | grey << 16 | grey << 8 | grey;
    view->drawSpriteQuad(0.f, 0.f, 1.f, 960.f, 544.f, logo->texture, 4.f, 4.f, 0.f, 0.f, overlay, 1);
}

void CBootTask::draw()
{
    CDrawContext* ctx = drawContext;
    // In state 0 the managers do not exist yet.
    if (state == 0 || !ctx)
        return;
    screenframe::begin(ctx);
    ctx->state.setDepthFunc(kDepthAlways);
    screenframe::beginLetterboxPass(ctx);
    ctx->state.setDepthFunc(kDepthAlways);
    itemwheeldraw::drawWheelAndFirstGain();
    if (CMessageWindowMgr* windows = g_graResTable ? g_graResTable->messageWindowMgr : nullptr) {
        windows->frameContext = ctx;
        windows->draw();
    }
    // The logo requested second is shown first.
    if (state >= 10 && state <= 12)
        drawLogo(logoTexture2);
    else if (state >= 13 && state <= 15)
        drawLogo(logoTexture1);
    // On a first run the display already exists during the notice and logos, so the state test is
    // what hides it there.
    if ((state == 5 || state >= 16) && loadingAnim) {
        loadingAnim->drawContext = ctx;
        loadingAnim->draw(0);
    }
    if (state >= 6 && noticeAnim) {
        noticeAnim->drawContext = ctx;
        noticeAnim->draw(0);
    }
    ctx->endPass();
    ctx->execute();
    m_frameDump.afterDraw(m_frames);
}
