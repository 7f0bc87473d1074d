/*
 * Carries the boot through a numbered state machine: each update() runs the step for the current
 * state, makes at most one transition, then updates the pixies and message windows. State 0
 * creates the managers that later states use. Without a save file the path goes through states 2
 * to 6, with an early sound preload and the notice; with one it jumps from 1 to 7 and the
 * common-resource loader starts the preload instead. Both paths then show the logos, load the
 * common resources, run the script and queue the title. The preload thread shares
 * g_bgmPreloadState: 0 is not started, 1 started, 2 over.
 */
#include "flow/Boot/CBootTask.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Pack/CMemPack.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieNameKey.h"
#include "Pixie/PixieSystem.h"
#include "flow/Boot/BootWait.h"
#include "flow/Boot/LoadingDisplay.h"
#include "flow/Boot/ScreenFrame.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Title/CTitleTask.h"
#include "framework/App/CGameApp.h"
#include "framework/App/CResourceTask.h"
#include "framework/App/CScriptTask.h"
#include "framework/App/CTaggedTask.h"
#include "framework/Data/Language.h"
#include "framework/GameData/CGameData.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/GraResTable/GameShaders.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "framework/Input/InputActions.h"
#include "framework/Resource/RequestShared.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "framework/ResourceFiles/CTextureFile.h"
#include "framework/Screen/CScreenView.h"
#include "framework/Script/CScriptHost.h"
#include "framework/Script/ScriptContext.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/ScriptMgr/CScriptResource.h"
#include "framework/Settings/SettingsData.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "framework/Sound/SoundPreload.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Event/CEventMgr.h"
#include "world/Item/CItemMgr.h"
#include "world/Map/CMapHolder.h"
#include "world/Map/CMapMgr.h"
#include "world/Route/CRouteSearch.h"

#include <cstdio>
#include <string>

namespace {

// Alpha taken off per frame. From 255, 31 steps leave 7 and the 32nd goes below zero and is
// clamped, so a fade-in lasts 32 frames.
constexpr i32 kLogoFadeIn = 8;
// Alpha added per frame. From 0, 25 steps reach 250 and the 26th passes 255, so a fade-out lasts
// 26 frames.
constexpr i32 kLogoFadeOut = 10;
// Tested with a strict greater-than, so a logo nobody skips is held for 91 frames.
constexpr i32 kLogoHold = 90;

CMessageWindowMgr* messageWindows() { return g_graResTable ? g_graResTable->messageWindowMgr : nullptr; }

CCharaAnimFile* requestAnimation(const char* name)
{
    // A null result is fine for the waits: bootwait::settled() counts it as over and the warning
    // still names the file.
    if (!g_graResTable)
        return nullptr;
    // The id comes from the table's running counter, which moves on with every request made here.
    auto* file = new CCharaAnimFile(i32(g_graResTable->nextTextureId++), false);
    return requestShared(name, file);
}

CTextureFile* requestLogo(const char* name, i32 textureId) { return requestShared(name, new CTextureFile(textureId)); }

} // namespace

CBootTask::CBootTask() { loadingAnimPending = 1; }

CBootTask::~CBootTask()
{
    // The stop value has to be stored before the join, or the join would wait for the whole
    // preload. The join itself is required because destroying a std::thread that is still joinable
    // terminates the program.
    g_bgmPreloadState.store(2);
    if (bgmThread.joinable())
        bgmThread.join();
    noticeAnim.reset();
    loadingAnim.reset();
    charPack = nullptr;
    startupScript.reset();
    JN_LOG(1, "boot scene ran " + std::to_string(m_frames) + " frames");
}

void CBootTask::enter()
{
    JN_LOG(1, "scene entered: boot");
    state = 0;
    resourceStep = 0;
    logoHoldFrames = 0;
    loadingAnim.reset();
    firstRun = 0;
    for (CResourceFile*& t : commonTextures)
        t = nullptr;
    saveExists = 0;
    fontTexture = tegakiTexture = nullptr;
    fontData = tegakiData = nullptr;
    // The prompts' hit areas are filled here, before the first update, since runPrompt() reads
    // them without any check.
    initPromptRects();
}

void CBootTask::createManagers()
{
    g_scriptHost = new CScriptHost();
    g_gameData = new CGameData();
    g_screenView = new CScreenView();
    g_graResTable = new CGraResTable();
    registerGameShaders();
    registerVertexLayouts();
    g_gameSoundMgr = new CGameSoundMgr();
    SettingsData& settings = getSettingsData();
    // The levels the options change live in the settings record.
    g_gameSoundMgr->bindVolumeSteps(&settings.BgmVolume, &settings.SeVolume);
    g_gameSoundMgr->setBgmLevel(settings.BgmVolume);
    g_gameSoundMgr->setSeLevel(settings.SeVolume);
    g_charMgr = new CCharacterMgr();
    g_charMgr->equipTalisman = 0;
    g_charMgr->handTimer = g_charMgr->emblemTimer = 0;
    g_charMgr->handPeriodFrames = g_charMgr->magatamaPeriodFrames = g_charMgr->emblemPeriodFrames = 0;
    g_charMgr->handRemainder = 0.0f;
    g_itemMgr = new CItemMgr();
    g_eventMgr = new CEventMgr();
    g_mapHolder = new CMapHolder();
    g_mapMgr = new CMapMgr();
    g_mapMgr->initParams();
    g_scriptMgr = new CScriptMgr();
    g_menuMgr = new CMenuMgr();
    g_routeSearch = new CRouteSearch();
    g_scriptHost->addFunction(g_scriptHost->functionList(), ScriptFunctionEntry{});
    if (g_gameApp) {
        // The per-frame tasks are added last, so every manager above exists before any of them can
        // run.
        g_gameApp->addPreTask(new CResourceTask());
        g_gameApp->addPostTask(new CScriptTask());
        g_gameApp->addPostTask(new CTaggedTask(1200));
    }
}

void CBootTask::makeLoadingDisplay()
{
    // The old instance goes first, so a call that returns early leaves no display rather than a
    // stale one. That matters because a boot calls this twice: once while loadingAnimPending is
    // set and again in loader step 8.
    loadingAnim.reset();
    if (!g_pixieMgr || !loadingAnimFile || !loadingAnimFile->loaded)
        return;
    g_pixieMgr->createInstance(&loadingAnim, loadingAnimFile->id, makeNameKey("6060"));
    if (PixieInstance* a = loadingAnim.get())
        loadingdisplay::setUp(*a, drawContext);
}

bool CBootTask::preloadSounds()
{
    CGameSoundMgr* sound = g_gameSoundMgr;
    if (g_bgmPreloadState.load() == 0 && sound) {
        if (sound->isReady()) {
            // The state becomes 1 before the thread starts. Later calls then skip this block, so
            // bgmThread is never assigned over a running thread, and a 2 stored by the thread
            // cannot be overwritten with 1.
            g_bgmPreloadState.store(1);
            bgmThread = std::thread([sound] { runSoundPreload(sound); });
        } else {
            // Not ready means either still loading or hopeless. A missing pack or table counts as
            // failed; when neither has failed the state stays 0 and the next call looks again.
            const bool packFailed = !sound->sePack || sound->sePack->failed();
            const bool tableFailed = !sound->soundTable || sound->soundTable->failed();
            if (packFailed || tableFailed) {
                bootwait::reportMissing(packFailed ? "SePack.arc (no sound effects)"
                                                   : "SoundDataBase.dat (no sound effects)");
                // Going straight to 2 ends the wait and also keeps the warning from being logged
                // again on the next frame.
                g_bgmPreloadState.store(2);
            }
        }
    }
    // With no sound manager there is nothing to preload, so the wait is over at once.
    if (!sound && g_bgmPreloadState.load() == 0)
        g_bgmPreloadState.store(2);
    return g_bgmPreloadState.load() == 2;
}

void CBootTask::startStartupScript()
{
    CScriptResource* bundle = g_scriptMgr ? g_scriptMgr->scriptResource : nullptr;
    // The checks run left to right, so the bundle is installed only when it has loaded and a host
    // exists. On any failure startupScript stays empty, which update() takes as the sign to skip
    // the script state.
    if (!bundle || !bundle->loaded || !g_scriptHost || !g_scriptHost->installBundle(bundle->data, bundle->size)) {
        bootwait::reportMissing("the start-up script (script.lub)");
        return;
    }
    startupScript = g_scriptHost->createContext();
    if (startupScript)
        startupScript->start("startup", "game_startup");
}

void CBootTask::stepLogoHold(i32 next)
{
    ++logoHoldFrames;
    const bool clicked = (getMouseState().events & mouseevent::kPrimaryPressed) != 0;
    // Time, Decide or a click ends the hold, whichever comes first.
    if (logoHoldFrames > kLogoHold || getInputConfig().isActionDown(kActionDecide) || clicked) {
        // Phase 2 changes the colour drawLogo() fades with, so it is set together with the move to
        // the fade-out state.
        logoFadePhase = 2;
        state = next;
    }
}

void CBootTask::update()
{
    ++m_frames;
    switch (state) {
    case 0:
        createManagers();
        state = 1;
        break;
    case 1:
        // Opening for reading is only a test that the save exists; nothing is read from it and the
        // handle is closed at once.
        if (std::FILE* f = std::fopen(CGameData::kSavePath, "rb")) {
            std::fclose(f);
            saveExists = 1;
        }
        if (saveExists) {
            state = 7;
        } else {
            firstRun = 1;
            state = 2;
        }
        break;
    case 2:
        noticeAnimFile = requestAnimation("ch6061.pxd");
        loadingAnimFile = requestAnimation("ch6060.pxd");
        state = 3;
        break;
    case 3:
        if (bootwait::settled(noticeAnimFile) && bootwait::settled(loadingAnimFile)) {
            bootwait::reportIfNotLoaded(noticeAnimFile, "ch6061.pxd");
            bootwait::reportIfNotLoaded(loadingAnimFile, "ch6060.pxd");
            state = 4;
        }
        break;
    case 4:
        if (g_gameSoundMgr)
            g_gameSoundMgr->loadSePack("gamedata/SePack.arc");
        state = 5;
        break;
    case 5:
        // The display is made before waiting on the preload, so it can be drawn while the sounds
        // register. The flag keeps this to one time although the state repeats every frame.
        if (loadingAnimPending) {
            makeLoadingDisplay();
            loadingAnimPending = 0;
        }
        if (preloadSounds())
            state = 6;
        break;
    case 6:
        if (runFirstRunNotice()) {
            if (CMessageWindowMgr* windows = messageWindows())
                windows->clear();
            state = 7;
        }
        break;
    case 7:
        logoTexture1 = requestLogo("logo_qws.tga", 9900);
        logoTexture2 = requestLogo("QWSA_logo.tga", 9901);
        state = 8;
        break;
    case 8:
        if (bootwait::settled(logoTexture1) && bootwait::settled(logoTexture2)) {
            bootwait::reportIfNotLoaded(logoTexture1, "logo_qws.tga");
            bootwait::reportIfNotLoaded(logoTexture2, "QWSA_logo.tga");
            // On a first run state 2 has already requested this file and state 3 has reported on
            // it, so both the request and the later warning are skipped.
            if (!firstRun)
                loadingAnimFile = requestAnimation("ch6060.pxd");
            state = 9;
        }
        break;
    case 9:
        if (bootwait::settled(loadingAnimFile)) {
            if (!firstRun)
                bootwait::reportIfNotLoaded(loadingAnimFile, "ch6060.pxd");
            logoFadePhase = 1;
            // Full alpha under phase 1 covers the logo completely, so its first frame starts from
            // black.
            logoFadeAlpha = 255;
            state = 10;
        }
        break;
    case 10:
    case 13:
        // States 10 to 12 are one logo's fade-in, hold and fade-out, and 13 to 15 repeat them for
        // the other, which is why adding 1 to the state works for both.
        logoFadeAlpha -= kLogoFadeIn;
        if (logoFadeAlpha < 0) {
            logoFadeAlpha = 0;
            logoHoldFrames = 0;
            state += 1;
        }
        break;
    case 11:
    case 14:
        stepLogoHold(state + 1);
        break;
    case 12:
    case 15:
        logoFadeAlpha += kLogoFadeOut;
        if (logoFadeAlpha > 255) {
            logoFadeAlpha = 255;
            // Only the first logo's fade-out goes back to phase 1, ready for the fade-in of state
            // 13. After state 15 no logo is drawn.
            if (state == 12)
                logoFadePhase = 1;
            state += 1;
        }
        break;
    case 16:
        if (loadCommonResources())
            state = 17;
        break;
    case 17:
        startStartupScript();
        state = startupScript ? 18 : 19;
        break;
    case 18:
        // The host needs no null check here: this state is entered only with a context, and only
        // an existing host creates one.
        g_scriptHost->resume(startupScript);
        if (startupScript->state() == ScriptContext::kFinished) {
            JN_LOG(1, "boot: start-up script finished");
            startupScript.reset();
            state = 19;
        }
        break;
    case 19:
        if (CMessageWindowMgr* windows = messageWindows())
            windows->loadWindowAnimation();
        state = 21;
        break;
    case 21:
        screenframe::clearFade();
        for (CTextureFile* logo : {logoTexture1, logoTexture2})
            if (logo)
                --logo->refs;
        // This state repeats until the scene is replaced. Clearing the pointers means each logo's
        // count is lowered once, not once per frame.
        logoTexture1 = logoTexture2 = nullptr;
        // The check on next likewise keeps a repeated frame from creating a second title scene or
        // replacing one already queued.
        if (g_gameApp && !g_gameApp->next)
            g_gameApp->next = new CTitleTask();
        break;
    default: break;
    }
    if (g_pixieMgr)
        g_pixieMgr->runUpdate();
    // The state is read after the switch, so the windows are updated from the very frame that
    // created them.
    if (state > 0)
        if (CMessageWindowMgr* windows = messageWindows())
            windows->update();
}
