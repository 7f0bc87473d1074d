// The in-game scene's life cycle and its states outside play: the start of
// a new or continued game, the map script, the area change, the menu
// screens and the way home.
#include "flow/Game/CGameTask.h"

#include "Core/Timer/VirtualVBlank.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieSystem.h"
#include "flow/Boot/LoadingDisplay.h"
#include "flow/Game/GameFlagRepairs.h"
#include "flow/Menu/CMenuAnimFile.h"
#include "flow/Menu/CMenuMgr.h"
#include "framework/App/CGameApp.h"
#include "framework/Data/Language.h"
#include "framework/GameData/CGameData.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "framework/Screen/CScreenView.h"
#include "framework/Script/CScriptHost.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "Graphics/RenderTargetPair/CRenderTargetPair.h"
#include "Graphics/Util/GraUtilDrawRect.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Event/CEventMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"
#include "world/Map/CMapMgr.h"
#include "world/Map/MapTables.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr i32 kLoadingFile = 6060;
constexpr i32 kNewGameDemo = 10;
constexpr u32 kOpaqueBlack = 0xFF000000u;
constexpr i32 kReturnHomeFrames = 12;
// An environmental sound that a continued game leaves playing.
constexpr i32 kKeptEnvironmentalSe = 513;
constexpr i32 kLibraryDarkFlag = 12161;

CMessageWindowMgr* messageWindows() { return g_graResTable ? g_graResTable->messageWindowMgr : nullptr; }

// The screen held at opaque black until a cut-scene fades it in.
void holdFadeBlack()
{
    // Current, start and target colours agree and the length is 0, so no part of an earlier fade
    // is left to run on.
    if (CScreenView* v = g_screenView) {
        v->fadeColour = v->fadeStartColour = v->fadeTargetColour = kOpaqueBlack;
        v->fadeFrames = v->fadeCounter = 0;
    }
}

// The scroll layers of an area file; an empty name sets up none.
void setScrollFor(const char* file) { if (g_mapMgr) g_mapMgr->setScroll(file && *file ? findMapIdByFile(file) : 0); }

void applyCostumeOfSecondPlayer()
{
    if (!g_charMgr)
        return;
    if (const std::shared_ptr<CCharacter> player = g_charMgr->getMainPlayer().lock()) {
        if (player->resourceId != 2000)
            player->resourceId = 2000;
        // Set before applyCostume is called. The branch without a main player sets it as well, so
        // the group is recorded even when there is nobody to dress.
        g_charMgr->playerGroup = 1;
        player->applyCostume();
    } else {
        g_charMgr->playerGroup = 1;
    }
}

} // namespace

CGameTask::CGameTask() = default;

CGameTask::~CGameTask()
{
    deathAnim.reset();
    loadingAnim.reset();
    map.reset();
    mapScript.reset();
    // Cleared only when it points to this scene's own context; a target set up by another scene is
    // left alone.
    if (g_graUtilTarget == drawContext)
        g_graUtilTarget = nullptr;
}

void CGameTask::enter()
{
    JN_LOG(1, "scene entered: game");
    state = GAME_TASK_STATE_START;
    requestedState = -1;
    deathDelayFrames = 0;
    m_deathStarted = false;
    // Has to come before pair(4) is asked for below, whose colour texture becomes the characters'
    // filter texture.
    createPairs();
    if (CCharacterMgr* chars = g_charMgr) {
        if (CRenderTargetPair* mask = pair(4))
            chars->filterTexture = mask->colorTexture;
        chars->setDrawLayer(drawContext);
        // The heartbeat's rings keep their file resident through this reference.
        auto* pulse = g_resourceMgr ? dynamic_cast<CCharaAnimFile*>(g_resourceMgr->find("ch6100.pxd")) : nullptr;
        if (pulse && !pulse->loaded)
            pulse = nullptr;
        // The new reference is taken before the old one is dropped. If both are the same file, its
        // count goes from 1 to 2 and back to 1 instead of touching 0.
        if (pulse)
            ++pulse->refs;
        if (chars->pulseAnimFile)
            --chars->pulseAnimFile->refs;
        chars->pulseAnimFile = pulse;
        chars->loadOverlays();
    }
    map = std::make_shared<CMap>();
    if (g_mapHolder)
        g_mapHolder->currentMap = map;
    hideFrames = 0;
}

void CGameTask::update()
{
    // Play time stops one frame short of an hour.
    if (g_gameApp) {
        // At 60 frames a second the limit is 216000 and the counter rests at 215999. Both sides
        // are widened to 64 bits before the arithmetic.
        const u64 limit = u64(g_frameRate.load()) * 3600u;
        if (u64(g_gameApp->playTimeFrames) + 1u < limit)
            ++g_gameApp->playTimeFrames;
    }
    // A requested state takes over at the start of the frame.
    if (requestedState >= 0) {
        state = requestedState;
        // Cleared before the entry action and the step run, so a request either of them makes
        // survives until the next update.
        requestedState = -1;
        releaseDeathDisplay();
        enterState();
    }
    // The current state's own step.
    switch (state) {
    case GAME_TASK_STATE_START:
        updateStart();
        break;
    case GAME_TASK_STATE_MAP_SCRIPT:
        updateMapScript();
        break;
    case GAME_TASK_STATE_PLAY:
        if (!updatePlay())
            return;
        break;
    case GAME_TASK_STATE_MAP_LEAVE:
        updateMapLeave();
        break;
    case GAME_TASK_STATE_MAP_LOAD:
        updateMapLoad();
        break;
    case GAME_TASK_STATE_MAP_ENTER_SCRIPT:
        updateMapEnterScript();
        break;
    case GAME_TASK_STATE_MAP_ENTER:
        updateMapEnter();
        break;
    case GAME_TASK_STATE_PAUSE_MENU:
    case GAME_TASK_STATE_ITEM_MENU:
    case GAME_TASK_STATE_DIARY_MENU:
    case GAME_TASK_STATE_MAP_MENU:
        updateMenu();
        break;
    case GAME_TASK_STATE_RETURN_HOME:
        updateReturnHome();
        break;
    default:
        break;
    }
    commonTail();
}

void CGameTask::commonTail()
{
    if (g_mapHolder)
        g_mapHolder->updateReload();
    if (g_pixieMgr)
        g_pixieMgr->runUpdate();
}

void CGameTask::enterState()
{
    // Without a menu manager no screen opens; updateMenu then takes the result as 1 and asks for
    // play again.
    CMenuMgr* menus = g_menuMgr;
    if (!menus)
        return;
    switch (state) {
    case GAME_TASK_STATE_PAUSE_MENU:
        menus->drawContext = drawContext;
        menus->openPauseMenu();
        break;
    case GAME_TASK_STATE_ITEM_MENU: {
        menus->drawContext = drawContext;
        const i32 page = menus->itemPageRequest;
        // Only 1, 2 and 4 are passed on as pages; 3, for example, opens the menu with 0.
        menus->openItemMenu(page == 1 || page == 2 || page == 4 ? page : 0);
        break;
    }
    case GAME_TASK_STATE_DIARY_MENU:
        menus->drawContext = drawContext;
        menus->openDiaryMenu();
        break;
    case GAME_TASK_STATE_MAP_MENU:
        menus->drawContext = drawContext;
        menus->openMapMenu();
        break;
    default:
        break;
    }
}

void CGameTask::updateStart()
{
    const bool continued = g_gameData && g_gameData->exists != 0;
    if (g_scriptHost)
        mapScript = g_scriptHost->createContext();
    // The script manager gets the map before either path goes on, so a demo called below already
    // finds it set.
    if (g_scriptMgr)
        g_scriptMgr->setCurrentMap(map);
    if (continued) {
        continueGame();
        return;
    }
    if (g_charMgr)
        g_charMgr->equipTalisman = 0;
    // The map made on entering opened the first area itself.
    setScrollFor(CMap::kFirstArea);
    holdFadeBlack();
    if (g_scriptMgr)
        g_scriptMgr->callDemo(kNewGameDemo);
    // Assigned directly instead of through requestedState, so enterState is not run. The play step
    // itself first runs in the next update.
    state = GAME_TASK_STATE_PLAY;
    if (map)
        map->update();
}

void CGameTask::continueGame()
{
    // g_gameData is used without a test because updateStart calls this only after finding it
    // present with exists set. The two blocks inside it may be null, and each use below has a
    // fallback.
    const CLocationBlock* place = g_gameData->location;
    const CPlaceStateBlock* saved = g_gameData->placeState;
    const std::string area = place ? place->name() : std::string();
    // The saved talisman is equipped again.
    if (g_charMgr && saved)
        g_charMgr->equipTalisman = i32(saved->value(0));
    // The saved area's file and its scroll tables.
    char file[64];
    // An area named "library" becomes "library.vlwk"; a longer name is cut to fit the 64 bytes,
    // terminator included.
    std::snprintf(file, sizeof file, "%s.vlwk", area.c_str());
    if (map)
        map->setFile(file);
    setScrollFor(file);
    // The area's map script.
    if (mapScript)
        mapScript->start(area.c_str(), area.c_str());
    // The saved place is where a death restarts.
    if (CMapHolder* holder = g_mapHolder) {
        // Without a saved place the point is 0, 0 and the map name is empty. updateMapScript later
        // compares this name and position to recognise the dark corridor.
        holder->setRestartPoint(-1, place ? place->x() : 0.0f, place ? place->y() : 0.0f);
        std::snprintf(holder->restartMapName, sizeof holder->restartMapName, "%s", area.c_str());
    }
    // Done here so that the repaired flags are in place before updateMapScript resumes the area's
    // script.
    if (g_gameData->flags)
        gameflags::repairOnContinue(*g_gameData->flags);
    // A cut-scene saved with the place runs first, behind a black fade.
    const i32 demo = place ? place->demoNumber() : 0;
    // 0 stands for no cut-scene, and is also the value when there is no saved place.
    if (demo > 0) {
        holdFadeBlack();
        if (g_scriptMgr)
            g_scriptMgr->callDemo(demo);
    }
    // The map script runs next, behind the loading display.
    state = GAME_TASK_STATE_MAP_SCRIPT;
    loadingAnim = makeDisplay(kLoadingFile, "6060");
    setUpLoadingDisplay();
    if (map)
        map->update();
}

void CGameTask::updateMapScript()
{
    // The map keeps streaming while the map script runs to its end.
    if (map)
        map->update();
    if (mapScript) {
        if (g_scriptHost)
            g_scriptHost->resume(mapScript);
        // The script may need many frames; until it ends, the return holds back the costume, the
        // sound and the start of play.
        if (mapScript->state() != ScriptContext::kFinished)
            return;
        // Once the script is dropped, later frames skip this block but go through the steps below
        // again until the scroll textures are loaded, so those steps must bear repeating.
        mapScript.reset();
    }
    const CPlaceStateBlock* saved = g_gameData ? g_gameData->placeState : nullptr;
    // The second player's costume, when that one was saved as playing.
    if (saved && saved->value(1) == 1)
        applyCostumeOfSecondPlayer();
    // The saved environmental sound, unless the script chose one to keep.
    if (CGameSoundMgr* sound = g_gameSoundMgr; sound && sound->envSoundId != kKeptEnvironmentalSe) {
        // A missing block or a value of 0 or less restarts the environmental sound instead of
        // choosing one. The number is then noted in the map holder for restarts.
        const i32 n = saved ? i32(saved->value(2)) : 0;
        if (n <= 0)
            sound->restartEnvironmentalSe();
        else
            sound->playEnvironmentalSe(n, -1, 32);
        if (g_mapHolder)
            g_mapHolder->restartEnvironmentalSe = n;
    }
    // The library's dark corridor on continuing there.
    if (const CMapHolder* holder = g_mapHolder; holder && std::strcmp(holder->restartMapName, "library") == 0 &&
        holder->restartX >= 14291.0f && holder->restartX <= 14565.0f && holder->restartY >= 5951.0f &&
        holder->restartY <= 6234.0f && !(g_gameData && g_gameData->flags && g_gameData->flags->get(kLibraryDarkFlag))) {
        // Reached with x from 14291 to 14565 and y from 5951 to 6234, ends included, for example
        // at 14400, 6000, as long as the flag is clear. Missing flags count as clear.
        if (g_screenView)
            g_screenView->screenEffects = 0;
        if (map)
            map->camera.filterColor = 0;
    }
    // Play begins once the scroll layers' textures are in.
    if (g_mapMgr && g_mapMgr->areScrollTexturesLoaded()) {
        if (map)
            map->chooseRandomVariants();
        // The display goes in the same frame that requests play, which takes over at the start of
        // the next update.
        loadingAnim.reset();
        requestedState = GAME_TASK_STATE_PLAY;
    }
}

void CGameTask::updateMapLeave()
{
    if (!map)
        return;
    map->update();
    // The old area is updated until its map reports idle. Only then are its characters, events and
    // queued demos removed, so they stay available while it winds down.
    if (map->loadState != kMapIdle)
        return;
    map->changeToNextMap();
    if (g_charMgr)
        g_charMgr->removeAll();
    if (g_eventMgr)
        g_eventMgr->clear();
    if (g_scriptMgr)
        g_scriptMgr->demoList.clear();
    if (map->mapChanges && !map->hideLoading)
        loadingAnim = makeDisplay(kLoadingFile, "6060");
    // nextMapName is still needed here and nextMapEntry in updateMapLoad, so the request is not
    // cleared until that step has used both.
    setScrollFor(map->nextMapName);
    if (map->mapChanges && loadingAnim)
        setUpLoadingDisplay();
    requestedState = GAME_TASK_STATE_MAP_LOAD;
}

void CGameTask::updateMapLoad()
{
    if (!map)
        return;
    map->update();
    // Both the map and the scroll textures must be ready, and they may finish in either order;
    // until then this step runs again each frame.
    if (map->loadState != kMapRunning || !g_mapMgr || !g_mapMgr->areScrollTexturesLoaded())
        return;
    mapScript = g_scriptHost ? g_scriptHost->createContext() : nullptr;
    if (mapScript) {
        // An empty entry name is passed as null, not as an empty string.
        const char* entry = map->nextMapEntry[0] ? map->nextMapEntry : nullptr;
        mapScript->start(entry, entry);
    }
    if (g_scriptMgr)
        g_scriptMgr->setCurrentMap(map);
    // Clears the request for the next area. It must follow the script's start, which reads
    // nextMapEntry.
    map->setNextMap(nullptr, nullptr, -1);
    requestedState = GAME_TASK_STATE_MAP_ENTER_SCRIPT;
}

void CGameTask::updateMapEnterScript()
{
    if (map)
        map->update();
    if (!mapScript)
        return;
    if (g_scriptHost)
        g_scriptHost->resume(mapScript);
    if (mapScript->state() != ScriptContext::kFinished)
        return;
    mapScript.reset();
    // Must be set before the nested update at the end of this function, which turns it into the
    // current state and runs updateMapEnter. That call does not nest further, but on this frame
    // the play time and the common tail are handled twice.
    requestedState = GAME_TASK_STATE_MAP_ENTER;
    clearAreaState();
    if (CCharacterMgr* chars = g_charMgr) {
        chars->overlayLevel = 0;
        for (RefPtr<PixieInstance>& pulse : chars->overlayPulses)
            if (pulse)
                pulse->enabled = 0;
        if (chars->exhaustionIcon)
            chars->exhaustionIcon->enabled = 0;
    }
    releaseDeathDisplay();
    // The entered state runs in this same frame, as a whole update of its own.
    update();
}

void CGameTask::updateMapEnter()
{
    if (map)
        map->update();
    // The enter script may have finished before the area is fully loaded, so the loading display
    // stays until it is.
    if (!map || !map->isLoaded())
        return;
    clearAreaState();
    releaseDeathDisplay();
    mapScript.reset();
    loadingAnim.reset();
    requestedState = GAME_TASK_STATE_PLAY;
}

void CGameTask::updateMenu()
{
    // A missing menu manager counts as a closed screen, so the scene cannot get stuck in a menu
    // state.
    const i32 r = g_menuMgr ? g_menuMgr->update() : 1;
    if (CMessageWindowMgr* windows = messageWindows())
        windows->update();
    // No screen the menu states open closes with 2; were one to, the scene
    // would wait here for ever, so it counts as closed.
    if (r == 1 || r == 2) {
        // The page request is put back to -1 below so that a diary page asked for once does not
        // carry over to a later opening.
        requestedState = GAME_TASK_STATE_PLAY;
        if (g_menuMgr)
            g_menuMgr->diaryPageRequest = -1;
    } else if (r == 3) {
        // Result 3 sends the player home: the restart point is reset, "home.vlwk" becomes the next
        // map and a fade to black starts. The map change itself is left until play resumes.
        requestedState = GAME_TASK_STATE_RETURN_HOME;
        if (g_mapHolder)
            g_mapHolder->setRestartPoint(-1, 0.0f, 0.0f);
        if (map)
            map->setNextMap("home.vlwk", "home", -1);
        if (g_gameData && g_gameData->flags)
            g_gameData->flags->set(13001, 0);
        if (g_scriptMgr && g_scriptMgr->itemWheel)
            g_scriptMgr->itemWheel->close();
        if (CScreenView* v = g_screenView) {
            // From transparent to opaque black in kReturnHomeFrames, the same 12 frames that
            // updateReturnHome counts, so changing that constant keeps the two in step.
            v->fadeColour = v->fadeStartColour = 0;
            v->fadeTargetColour = kOpaqueBlack;
            v->fadeFrames = kReturnHomeFrames;
            v->fadeCounter = 0;
        }
        returnHomeFrames = 0;
    }
    // Runs after the result is handled, so a fade started above gets its first step in this frame.
    if (g_screenView)
        g_screenView->stepFade();
    if (g_gameSoundMgr)
        g_gameSoundMgr->update();
}

void CGameTask::updateReturnHome()
{
    ++returnHomeFrames;
    if (g_scriptMgr)
        g_scriptMgr->updateUi();
    // The counter was set to 0 in updateMenu and is raised before this test, so the 12th update
    // makes the request and play follows on the next.
    if (returnHomeFrames == kReturnHomeFrames)
        requestedState = GAME_TASK_STATE_PLAY;
}

void CGameTask::releaseDeathDisplay()
{
    // The display and the flag are reset together, so that a later death starts again from its
    // first-frame actions.
    deathAnim.reset();
    m_deathStarted = false;
}

RefPtr<PixieInstance> CGameTask::makeDisplay(i32 file, const char* object) const
{
    // The file holder lasts only for this call; what the caller keeps is the returned instance,
    // which may be empty.
    CMenuAnimFile hold;
    hold.take(file);
    RefPtr<PixieInstance> made = hold.createInstance(object);
    if (made)
        made->enabled = 1;
    return made;
}

void CGameTask::setUpLoadingDisplay() const
{
    // makeDisplay can come back empty, in which case loading goes on without a display.
    if (PixieInstance* a = loadingAnim.get())
        loadingdisplay::setUp(*a, drawContext);
}

void CGameTask::clearHeartBeatFix() const
{
    if (CCharacterMgr* chars = g_charMgr)
        chars->heartBeatFixLevel = chars->heartBeatFixDirection = chars->heartBeatFixFrames = 0;
}

void CGameTask::clearAreaState() const
{
    if (CMessageWindowMgr* windows = messageWindows())
        windows->clear();
    // Sets level, direction and frame count to 0 together, so no part of an earlier heartbeat
    // override reaches the new area.
    clearHeartBeatFix();
    if (g_scriptMgr)
        g_scriptMgr->clearTempVariables();
}
