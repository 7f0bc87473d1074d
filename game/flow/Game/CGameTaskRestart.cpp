// The restart after the player's death: the flag repairs, the player put
// back at the map holder's restart point (or sent home without one), and the
// death counter with its achievements.
#include "flow/Game/CGameTask.h"

#include "flow/Boot/ScreenFrame.h"
#include "flow/Game/GameFlagRepairs.h"
#include "framework/GameData/CGameData.h"
#include "framework/GraResTable/CGraResTable.h"
#include "framework/Screen/CScreenView.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "framework/Text/CMessageWindowMgr.h"
#include "framework/Text/CWindowFrameAnimation.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Item/CItemMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"
#include "world/Map/CMapMgr.h"
#include "world/Map/MapBytes.h"
#include "world/Map/MapTables.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr i32 kDogGimmick = 49251;
constexpr u32 kHeartBeatWord = 0x34;

void fadeOutWorldSounds()
{
    if (g_gameSoundMgr) {
        g_gameSoundMgr->fadeOutAll3dSe(8);
        g_gameSoundMgr->fadeOutAllLoopSe(8);
    }
}

void zeroItem(i32 item)
{
    if (g_itemMgr)
        g_itemMgr->setNum(item, 0, true);
}

// The repairs of a restart; `filterType` is the map camera's.
void repairOnRestart(CFlagBlock& f, i32& filterType)
{
    using gameflags::setRange;
    if (f.get(12170) == 0) {
        setRange(f, 580, 590, 0);
        f.set(19112, 1);
    }
    f.set(19176, 1);
    gameflags::repairHalfDoneChase(f);
    if (f.get(14110) && f.get(14130) == 0) {
        setRange(f, 23110, 23114, 0);
        for (i32 item = 3110; item <= 3114; ++item)
            zeroItem(item);
        f.set(14110, 0);
    }
    if (f.get(14168) && f.get(14180) == 0)
        f.set(19182, 0);
    if (f.get(15150) && f.get(15180) == 0) {
        if (g_screenView)
            g_screenView->screenEffects = 1;
        filterType = 0;
    }
    if (f.get(16090) && f.get(16091) == 0)
        filterType = 0;
    if (f.get(16100) && f.get(16102) == 0) {
        filterType = 0;
        f.set(19512, 1);
    }
    if (f.get(16112) && f.get(16113) == 0)
        filterType = 0;
    const i32 mapId = g_mapMgr ? g_mapMgr->mapId : -1;
    if (filterType == 3 && mapId == 1005)
        filterType = 0;
    if (f.get(17070) == 0) {
        setRange(f, 640, 644, 0);
        f.set(17061, 0);
        f.set(17062, 0);
        f.set(645, 0);
    }
    f.set(10, 0);
    f.set(11, 0);
    if (mapId == 1007 && g_mapMgr) {
        g_mapMgr->sideView = 0;
        if (g_mapMgr->scrollUse) {
            g_mapMgr->scrollUse = 0;
            g_mapMgr->textureSet = 0;
        }
    }
    gameflags::repairUnreadNotes(f);
    if (f.get(20060) == 1) {
        f.set(20060, 0);
        filterType = 0;
    }
    if (f.get(20025) == 1)
        f.set(20025, 0);
    if (f.get(20010) == 1 && f.get(20011) == 0)
        f.set(20010, 0);
    for (i32 flag = 20151; flag <= 20176; ++flag)
        if (f.get(flag) == 1)
            f.set(flag, 0);
}

// The dog of the dog talisman walks beside the player again.
void putDog(const CCharacter& player)
{
    CCharacterMgr* chars = g_charMgr;
    const std::shared_ptr<CCharacter> dog = chars->get(VW_CHARACTER_TYPE_GIMMICK, chars->create(VW_CHARACTER_TYPE_GIMMICK));
    if (!dog)
        return;
    dog->setResourceId(kDogGimmick);
    dog->runScript();
    // Negative words count as set here, unlike the placements' test.
    if (const u8* record = chars->findCharacterRecord(kDogGimmick))
        dog->heartBeatFlag = mapbytes::i32At(record, kHeartBeatWord) != 0;
    dog->x = player.x;
    dog->y = player.y + 50.0f;
    dog->z = player.z;
}

} // namespace

void CGameTask::restart(const std::shared_ptr<CCharacter>& player)
{
    i32 unusedFilter = 0;
    i32& filterType = map ? map->camera.filterType : unusedFilter;
    // Flags, speed and stamina as after a rest.
    if (g_gameData && g_gameData->flags)
        repairOnRestart(*g_gameData->flags, filterType);
    if (player)
        player->speedDownLevel = 0;
    if (g_charMgr)
        g_charMgr->stamina = 1440;
    // Open message windows close, their frame shown closed.
    if (CMessageWindowMgr* windows = g_graResTable ? g_graResTable->messageWindowMgr : nullptr) {
        windows->clear();
        if (windows->frame)
            windows->frame->setAnimation(windows->frame->currentAnimation() / 10 * 10 + 3);
    }
    // A point without a position or an area name sends the player home:
    // the name would make "gamedata/.vlwk".
    const CMapHolder* holder = g_mapHolder;
    if (!holder || holder->restartX <= 0.0f || holder->restartY <= 0.0f || holder->restartMapName[0] == '\0') {
        fadeOutWorldSounds();
        filterType = 0;
        if (map)
            map->setNextMap("home.vlwk", "home", -1);
    } else {
        restartAtPoint(player);
    }
    // The death is counted and its display hold starts again.
    countDeath();
    deathDelayFrames = 0;
}

void CGameTask::restartAtPoint(const std::shared_ptr<CCharacter>& player)
{
    CMapHolder* holder = g_mapHolder;
    CCharacterMgr* chars = g_charMgr;
    const f32 x = holder->restartX, y = holder->restartY;
    if (player) {
        // The player stands at the restart point, facing its way.
        if (holder->restartDirection != -1)
            player->setDirection(holder->restartDirection);
        player->setPosition(x, y, 0.0f);
        player->refugeLevel = 0;
        player->booting = 0;
    }
    // The camera jumps there at once.
    if (map) {
        map->camera.moveFrames = 0;
        map->setCameraTarget(x - 480.0f, y - 272.0f);
    }
    if (player) {
        player->state = VW_CHARACTER_STATE_ACTIVE;
        player->stopScript();
    }
    if (map)
        map->setShakeMode(2);
    if (player) {
        player->runScript();
        // Normal speed and a fresh ghost light.
        if (player->pixie)
            player->pixie->speed = 1.0f;
        if (CGhostLight* light = player->ghostLight.get()) {
            light->batteryState = 0;
            light->flickerCounter = 0;
            light->active = 1;
        }
    }
    CFlagBlock* flags = g_gameData ? g_gameData->flags : nullptr;
    if (flags && flags->get(10410) && flags->get(10421) == 0) {
        flags->set(7, 1);
        if (player)
            player->deleteGhostLight();
        flags->set(23201, 0);
        zeroItem(3201);
        if (player && player->animeId == 2000) {
            if (player->resourceId != 2210)
                player->resourceId = 2210;
            player->applyCostume();
        }
    }
    // Hiding, sensing, zoom, map, fade and sounds start again.
    hideFrames = 0;
    if (chars)
        chars->sensingActive = 0;
    if (map)
        map->setZoomTargetByType(0);
    holder->replaceMap();
    screenframe::clearFade();
    fadeOutWorldSounds();
    if (g_gameSoundMgr) {
        if (holder->restartEnvironmentalSe == -1)
            g_gameSoundMgr->restartEnvironmentalSe();
        else
            g_gameSoundMgr->playEnvironmentalSe(holder->restartEnvironmentalSe, -1, 32);
    }
    // Initial scripts of the area's characters.
    if (chars)
        chars->runInitScripts();
    if (player)
        player->height = 0.0f;
    if (flags && flags->get(620))
        flags->set(713, 0);
    // The same area is entered again; another one is loaded.
    char file[64];
    std::snprintf(file, sizeof file, "%s.vlwk", holder->restartMapName);
    if (g_mapMgr && findMapIdByFile(file) == g_mapMgr->mapId) {
        requestedState = GAME_TASK_STATE_MAP_ENTER;
        if (map)
            map->chooseRandomVariants();
        const bool dogStaysAway = flags && flags->get(20198) == 1 && flags->get(20204) == 0;
        if (flags && flags->get(20) && !dogStaysAway && player && chars)
            putDog(*player);
    } else {
        if (map)
            map->setNextMap(file, holder->restartMapName, -1);
        requestedState = GAME_TASK_STATE_PLAY;
    }
}

void CGameTask::countDeath()
{
    CTrophyBlock* trophies = g_gameData ? g_gameData->achievements : nullptr;
    if (!trophies)
        return;
    const i32 deaths = i32(std::min<i64>(i64(trophies->counter(kDeathCounter)) + 1, kDeathCounterMax));
    trophies->setCounter(kDeathCounter, deaths);
    if (deaths >= 80)
        trophies->unlockOnce(24);
    if (deaths >= 50)
        trophies->unlockOnce(23);
    if (deaths >= 20)
        trophies->unlockOnce(22);
}
