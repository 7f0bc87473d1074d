/*
 * Drives the title menu through g_menuMgr each frame and draws it in one letterboxed pass.
 * update() serves the save request before the menu, so a request the menu posts is worked on from
 * the next frame, and the menu sees it finished in the same frame it ends. When the menu manager
 * returns 1, the following scene is put into g_gameApp->next, and the application makes the switch
 * at the end of that frame, after the rest of this update and its draw.
 */
#include "flow/Title/CTitleTask.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Graphics/DrawContext/CDrawContext.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieSystem.h"
#include "flow/Boot/ScreenFrame.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Menu/CMenuScreen.h"
#include "framework/App/CGameApp.h"
#include "framework/GameData/CGameData.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Screen/CScreenView.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "world/Map/CMapHolder.h"

#include <string>

namespace {
constexpr u32 kDepthAlways = 7;

CMessageWindowMgr* messageWindows() { return g_graResTable ? g_graResTable->messageWindowMgr : nullptr; }
} // namespace

CTitleTask::GameSceneMaker CTitleTask::s_makeGameScene = nullptr;

CTitleTask::~CTitleTask() { JN_LOG(1, "title scene ran " + std::to_string(m_frames) + " frames"); }

void CTitleTask::enter()
{
    JN_LOG(1, "scene entered: title");
    state = 0;
    if (g_menuMgr) {
        g_menuMgr->drawContext = drawContext;
        g_menuMgr->openTitleMenu();
    }
    g_inputDisabled = 0;
}

void CTitleTask::update()
{
    ++m_frames;
    if (g_gameData)
        g_gameData->processSaveRequest();
    if (state == 0 && g_menuMgr && g_menuMgr->update() == 1) {
        if (CMessageWindowMgr* windows = messageWindows())
            windows->clear();
        // The hand-over waits for the in-game scene: until the game has one,
        // the title stays up.
        CAppTask* game = s_makeGameScene ? s_makeGameScene() : nullptr;
        if (game && g_gameApp) {
            // The application owns next, so a scene still waiting there is deleted before it is
            // replaced.
            delete g_gameApp->next;
            g_gameApp->next = game;
        } else {
            // Reached with no scene made or no application to take it; deleting null does nothing.
            delete game;
            JN_LOG(1, "title: the game would start here; there is no in-game scene yet");
            g_menuMgr->openTitleMenu();
        }
    }
    if (g_screenView)
        g_screenView->stepFade();
    if (CMessageWindowMgr* windows = messageWindows())
        windows->update();
    // A game left for the title gives its map up here, over several frames.
    if (g_mapHolder)
        g_mapHolder->updateReload();
    if (g_pixieMgr)
        g_pixieMgr->runUpdate();
}

// update() has already advanced the animations, so their build step still runs on a frame that
// draws nothing.
void CTitleTask::drawSkipped()
{
    if (g_pixieMgr)
        g_pixieMgr->runBuild();
}

void CTitleTask::draw()
{
    CDrawContext* ctx = drawContext;
    if (!ctx)
        return;
    screenframe::begin(ctx);
    if (state == 0) {
        screenframe::beginLetterboxPass(ctx);
        // With the depth test always passing, the order of drawing decides: the menu, then the
        // message windows, then the fade over both.
        ctx->state.setDepthFunc(kDepthAlways);
        if (g_menuMgr && g_menuMgr->screen) {
            g_menuMgr->screen->drawContext = ctx;
            g_menuMgr->screen->draw();
        }
        if (CMessageWindowMgr* windows = messageWindows()) {
            windows->frameContext = ctx;
            windows->draw();
        }
        if (g_screenView)
            g_screenView->drawFade();
        ctx->endPass();
    }
    // Also reached when state is not 0, so a frame that was begun is still executed.
    ctx->execute();
}
