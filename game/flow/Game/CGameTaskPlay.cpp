// One frame of play: the world in its fixed order, the player hiding, the
// menu requests and the pause input, the dog walk, and the player's death
// with its held first frame.
#include "flow/Game/CGameTask.h"

#include "Core/Timer/VirtualVBlank.h"
#include "Pixie/PixieInstance.h"
#include "flow/Menu/CMenuAnimFile.h"
#include "flow/Menu/CMenuMgr.h"
#include "framework/GameData/CGameData.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Input/CInputConfig.h"
#include "framework/Input/CMouseState.h"
#include "framework/Input/InputActions.h"
#include "framework/Screen/CScreenView.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Event/CEventMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapMgr.h"
#include "world/Route/CRouteSearch.h"

#include <algorithm>

namespace {

constexpr i32 kDeathFile = 6070;
constexpr i32 kDecideSe = 11;
constexpr i32 kDogTalisman = 7;
constexpr i32 kDogGimmick = 49251;
constexpr i32 kDogWalkTrophy = 20;
constexpr i32 kTutorialFlag = 1;
constexpr i32 kPauseLockedFlag = 5;

CMessageWindowMgr* messageWindows() { return g_graResTable ? g_graResTable->messageWindowMgr : nullptr; }

bool flagOn(i32 flag) { return g_gameData && g_gameData->flags && g_gameData->flags->get(flag) != 0; }
u8 flagByte(i32 flag) { return g_gameData && g_gameData->flags ? g_gameData->flags->get(flag) : 0; }

bool demoRuns() { return g_scriptMgr && g_scriptMgr->demoState == CScriptMgr::kDemoRunning; }
bool occupied() { return g_scriptMgr && g_scriptMgr->isOccupied(); }

void playDecide()
{
    if (g_gameSoundMgr)
        g_gameSoundMgr->playSe(kDecideSe, 255);
}

// The death type as the scene reads it: 0 counts as 1.
i32 deathType() { return !g_charMgr || g_charMgr->playerDeathType == 0 ? 1 : g_charMgr->playerDeathType; }

i32 deathSound(i32 t)
{
    switch (t) {
    case 1: return 330;
    case 2: return 396;
    case 3: return 397;
    case 4: return 80;
    case 5: return 398;
    default: return -1;
    }
}

// The hold follows the current frame rate: at 30 frames per second types 1 and 5 wait 10 frames
// and type 2 waits 5, at 60 they wait 20 and 10. Other types do not wait.
i32 deathHoldFrames(i32 t)
{
    const i32 rate = i32(g_frameRate.load());
    if (t == 1 || t == 5)
        return rate / 3;
    if (t == 2)
        return rate / 6;
    return 0;
}

void stepDemos()
{
    CScriptMgr* s = g_scriptMgr;
    if (!s)
        return;
    // A running cut-scene is advanced and closed if that step ends it. The return leaves the start
    // of another one to a later frame.
    if (s->demoState == CScriptMgr::kDemoRunning) {
        s->updateDemo();
        if (s->demoState == CScriptMgr::kDemoEnded)
            s->endDemo();
        return;
    }
    if (s->isOccupied())
        return;
    s->tryStartDemo();
    if (s->demoState != CScriptMgr::kDemoRunning)
        return;
    if (s->itemWheel)
        s->closeItemWheel();
    // A new cut-scene gets its first step in the frame that starts it, and is closed at once if
    // that step already ends it.
    s->updateDemo();
    if (s->demoState == CScriptMgr::kDemoEnded)
        s->endDemo();
}

} // namespace

// Returns false only when liveStep stops for the page of a gained item. The death hold returns
// true, but like that case and the area change it skips playTail.
bool CGameTask::updatePlay()
{
    // A save asked for by a script is written first.
    if (g_gameData)
        g_gameData->processSaveRequest();
    // The area change.
    if (map && map->nextMapName[0] != '\0') {
        // The frame ends in this branch, before a script or character step could work on the map
        // just unloaded.
        map->unload();
        state = GAME_TASK_STATE_MAP_LEAVE;
        if (g_gameSoundMgr) {
            g_gameSoundMgr->fadeOutAll3dSe(8);
            g_gameSoundMgr->fadeOutAllLoopSe(8);
        }
        clearAreaState();
        if (g_scriptMgr)
            g_scriptMgr->clearItemGains();
        releaseDeathDisplay();
        return true;
    }
    // Message windows, cut-scenes and the sound listener follow the main player.
    if (CMessageWindowMgr* windows = messageWindows())
        windows->update();
    stepDemos();
    const std::shared_ptr<CCharacter> player = g_charMgr ? g_charMgr->getMainPlayer().lock() : nullptr;
    if (g_gameSoundMgr)
        g_gameSoundMgr->setListener(player);
    // A dead or missing player runs the death sequence; a living one plays on.
    if (!player || player->state == VW_CHARACTER_STATE_DEATH) {
        // False means the death display is still held on its first frame; the managers that
        // playTail updates then get no step.
        if (!deathStep(player))
            return true;
    } else if (!liveStep(player)) {
        return false;
    }
    playTail();
    return true;
}

// The player was obtained through g_charMgr, so the manager is used here without a null test.
// Hiding is settled before the menu input, which refuses the Pause action while refugeLevel is not
// 0.
bool CGameTask::liveStep(const std::shared_ptr<CCharacter>& player)
{
    CCharacterMgr* chars = g_charMgr;
    // Scripts first, then the map.
    chars->runScripts();
    if (map) {
        map->update();
        const MapCamera& cam = map->camera;
        // Copied after the map's update so that the characters get this frame's camera. Entries 2
        // and 3 hold the offset, which drawHiding sets to 0 and updateHiding fills again once the
        // player is out.
        chars->cameraValues = {cam.scrollX, cam.scrollY, map->getCameraOffsetX(), map->getCameraOffsetY(), cam.shakeX,
            cam.shakeY};
    }
    // Hiding, then the menus the player may open.
    updateHiding(player);
    // False ends the frame at once: the character update, the condition timers, the dog's count
    // and playTail are all skipped.
    if (!menuInput(player))
        return false;
    // Characters, heartbeat, sight, pursuit and the event checks.
    chars->updateAll();
    chars->updateHeartbeat();
    if (g_routeSearch)
        g_routeSearch->processRequests();
    chars->updateConditionTimers();
    chars->countDownConditionTimers();
    countDogWalk();
    return true;
}

void CGameTask::updateHiding(const std::shared_ptr<CCharacter>& player)
{
    CCharacterMgr* chars = g_charMgr;
    // Four frames bring the count from 0 to 4, where draw() switches to drawHiding. The fifth
    // raises it to 5, sets it back to 4 and turns sensing on.
    if (player->refugeLevel > 0) {
        if (++hideFrames > 4) {
            hideFrames = 4;
            chars->sensingActive = 1;
        }
        if (map)
            map->camera.leadEnable = 0;
        return;
    }
    if (map) {
        map->camera.offsetEnable = 1;
        chars->cameraValues[2] = map->getCameraOffsetX();
        chars->cameraValues[3] = map->getCameraOffsetY();
    }
    // Leaving counts 3, 2, 1, 0, and drawFinalComposite lowers its weight along with it: 0.6,
    // 0.35, 0.15, 0.
    hideFrames = std::max(hideFrames - 1, 0);
    if (hideFrames > 0 && map)
        map->camera.leadEnable = 1;
    chars->sensingActive = 0;
}

bool CGameTask::menuInput(const std::shared_ptr<CCharacter>& player)
{
    CMenuMgr* menus = g_menuMgr;
    if (!menus)
        return true;
    // A request of 0 or more is pending. The item page goes before the diary and the diary before
    // the map, and while one is pending the pause input is not read.
    if (menus->itemPageRequest >= 0) {
        requestedState = GAME_TASK_STATE_ITEM_MENU;
    } else if (menus->diaryPageRequest >= 0) {
        requestedState = GAME_TASK_STATE_DIARY_MENU;
    } else if (menus->mapMenuRequest >= 0) {
        requestedState = GAME_TASK_STATE_MAP_MENU;
    } else {
        const bool allowed = flagByte(kPauseLockedFlag) != 1 && !(flagByte(20010) == 1 && flagByte(20011) == 0) &&
                             player->refugeLevel == 0 && player->booting == 0 && !demoRuns() && !occupied();
        if (allowed && getInputConfig().isActionDown(kActionPause)) {
            // The Pause action on the popup of a gained item opens that item's page.
            if (menus->itemGainTimer != 0) {
                playDecide();
                menus->selectItemKind();
                return false;
            }
            // With this flag set the Pause action has no effect here; the item popup above is
            // handled before the flag is looked at.
            if (!flagOn(kTutorialFlag)) {
                playDecide();
                menus->pauseRequest = 1;
            }
        } else if (allowed && menus->itemGainTimer != 0 && getMouseState().isClickOnMenuButton()) {
            // Clearing the events keeps the same click from being handled a second time by a later
            // reader.
            getMouseState().events = 0;
            playDecide();
            menus->selectItemKind();
            return false;
        }
    }
    // Tested last, so a pause request replaces a state chosen above in the same frame. It is
    // cleared here so that one request opens the menu once.
    if (menus->pauseRequest) {
        menus->pauseRequest = 0;
        requestedState = GAME_TASK_STATE_PAUSE_MENU;
    }
    return true;
}

void CGameTask::countDogWalk()
{
    CCharacterMgr* chars = g_charMgr;
    CTrophyBlock* trophies = g_gameData ? g_gameData->achievements : nullptr;
    if (chars->equipTalisman != kDogTalisman || !chars->existsResourceId(VW_CHARACTER_TYPE_GIMMICK, kDogGimmick) ||
        !trophies)
        return;
    // Ten minutes counted in frames: 18000 at 30 frames per second, 36000 at 60.
    const i32 limit = i32(f32(g_frameRate.load()) / 30.0f * 18000.0f);
    // The addition is done in 64 bits so that a counter at the top of its range cannot overflow;
    // the result then stops at the limit.
    const i32 walked = i32(std::min<i64>(i64(trophies->counter(kDogWalkCounter)) + 1, limit));
    trophies->setCounter(kDogWalkCounter, walked);
    // A cut-scene delays the trophy without losing it: the count stays at the limit, so a later
    // counted frame outside a cut-scene unlocks it.
    if (!demoRuns() && walked >= limit)
        trophies->unlockOnce(kDogWalkTrophy);
}

void CGameTask::playTail()
{
    if (g_mapMgr)
        g_mapMgr->update();
    if (g_gameSoundMgr)
        g_gameSoundMgr->update();
    if (g_scriptMgr)
        g_scriptMgr->updateUi();
    if (g_charMgr)
        g_charMgr->update();
    if (g_eventMgr)
        g_eventMgr->update();
    if (g_menuMgr)
        g_menuMgr->updateItemGain();
    if (g_screenView)
        g_screenView->stepFade();
}

// The player may be null here and is only passed on to restart(), which tests it. The camera
// release repeats on each call, while startDeath runs once under m_deathStarted.
bool CGameTask::deathStep(const std::shared_ptr<CCharacter>& player)
{
    // The camera lets go of the player.
    if (map) {
        MapCamera& cam = map->camera;
        if (cam.moveMode == 2)
            map->setCameraMoveMode(0);
        // The Y values take the present offset before offsetY is cleared below; in the other order
        // they would take 0.
        cam.offsetStartY = cam.offsetReturnY = cam.offsetY;
        cam.offsetReturnX = cam.offsetX;
        cam.offsetCounter = 0;
        cam.offsetTargetY = 0.0f;
        cam.offsetMoveX = 0.0f;
        cam.offsetNotified = g_mapMgr ? g_mapMgr->cameraScroll : 0;
        cam.offsetY = 0.0f;
        cam.boundsMin.x = cam.boundsMin.y = cam.boundsMax.x = cam.boundsMax.y = 0.0f;
        map->setViewTargetCharacter({});
        cam.leadEnable = 1;
    }
    if (!m_deathStarted)
        startDeath();
    // The hold on the display's first frame.
    if (deathDelayFrames < deathHoldFrames(deathType())) {
        // At 30 frames per second type 1 comes through here ten times, with the count going from 0
        // to 10, and the next call passes. Speed 0 and frame 0 pin the display meanwhile.
        ++deathDelayFrames;
        if (PixieInstance* a = deathAnim.get()) {
            a->speed = 0.0f;
            a->setFrame(0);
        }
        return false;
    }
    // A display that is missing or shows no animation cannot report its
    // end: it counts as over once the hold is.
    PixieInstance* a = deathAnim.get();
    if (a)
        a->speed = 1.0f;
    // restart() makes the player active at the restart point or names the home area as the next
    // map, which takes the following updatePlay off this path. It also sets the hold count back to
    // 0.
    if (!a || !a->animation || a->stopped)
        restart(player);
    if (g_charMgr)
        g_charMgr->updateAll();
    if (map)
        map->update();
    return true;
}

void CGameTask::startDeath()
{
    m_deathStarted = true;
    if (g_scriptMgr && g_scriptMgr->itemWheel)
        g_scriptMgr->itemWheel->close();
    deathAnim = makeDisplay(kDeathFile, "6070");
    if (g_gameSoundMgr) {
        g_gameSoundMgr->fadeOutAll3dSe(0);
        g_gameSoundMgr->fadeOutAllLoopSe(0);
    }
    const i32 t = deathType();
    if (const i32 se = deathSound(t); se >= 0 && g_gameSoundMgr)
        g_gameSoundMgr->playSe(se, 255);
    PixieInstance* a = deathAnim.get();
    if (!a)
        return;
    a->ownerDriven = 0;
    // Scripts set any type: a number past the animations shows none.
    const i64 number = i64(t) + 10;
    // Type 1 shows animation 11 and type 5 shows 15. The sum is made in 64 bits so that a very
    // large type cannot wrap round into the valid range before the test.
    a->setAnimation(number >= 0 && number <= 0xFFFF ? u16(number) : u16(0xFFFF), false);
    a->setFrame(0);
    a->x = 480.0f;
    a->y = 272.0f;
    a->depth = 0.0f;
    a->control |= 1;
    a->autoContinue = 1;
}
