// The map holder's operations: the restart point, taking a released map
// apart over several frames, and putting the current map back in its
// freshly placed state.
#include "world/Map/CMapHolder.h"

#include "framework/Script/CScriptHost.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapMgr.h"
#include "world/Map/MapTables.h"

#include <cstdio>

namespace {

// Every pass takes away what it placed and places nothing.
constexpr i32 kEmpty = -1;

void clearDemos()
{
    if (g_scriptMgr)
        g_scriptMgr->demoList.clear();
}

} // namespace

void CMapHolder::setRestartPoint(i32 direction, f32 x, f32 y)
{
    restartDirection = direction;
    restartX = x;
    restartY = y;
    if (x == 0.0f && y == 0.0f)
        restartEnvironmentalSe = -1;
    else
        restartEnvironmentalSe = g_gameSoundMgr ? g_gameSoundMgr->envSoundId : -1;
    // Without a map-list name (no table, no record) the name stays empty.
    const char* name = g_mapMgr ? mapListName(findMapListRecord(g_mapMgr->mapId)) : nullptr;
    std::snprintf(restartMapName, sizeof restartMapName, "%s", name ? name : "");
    restartPointSetBefore = restartPointSet;
    restartPointSet = 1;
}

void CMapHolder::beginReload()
{
    // An earlier released map goes now.
    releasingMap = currentMap.lock();
    if (releasingMap)
        releaseState = kMapReleaseStart;
}

void CMapHolder::updateReload()
{
    if (releaseState == kMapReleaseIdle)
        return;
    if (!releasingMap) {
        releaseState = kMapReleaseIdle;
        return;
    }
    CMap& map = *releasingMap;
    if (releaseState == kMapReleaseStart && map.loadState == kMapRunning) {
        clearDemos();
        map.updatePlacementSets(kEmpty, kEmpty, kEmpty, kEmpty);
        map.updateObjectPlacements(kEmpty, kEmpty, kEmpty, kEmpty);
        if (g_charMgr) {
            g_charMgr->removeAll();
            g_charMgr->resetHeartbeat();
        }
        map.unload();
        releaseState = kMapReleaseUnloading;
        return;
    }
    // A map handed over while loading has placed nothing: it is dropped as
    // soon as it runs. One taken apart is dropped once it has unloaded.
    map.update();
    if (map.loadState == kMapRunning || map.loadState == kMapIdle) {
        releasingMap.reset();
        releaseState = kMapReleaseIdle;
    }
}

i32 CMapHolder::replaceMap()
{
    const std::shared_ptr<CMap> map = currentMap.lock();
    if (!map || map->loadState != kMapRunning)
        return 0;
    clearDemos();
    map->updatePlacementSets(kEmpty, kEmpty, kEmpty, kEmpty);
    map->updateObjectPlacements(kEmpty, kEmpty, kEmpty, kEmpty);
    map->updateSetItems(kEmpty, kEmpty, kEmpty, kEmpty);
    map->updateItemPlacements(kEmpty, kEmpty, kEmpty, kEmpty);
    if (g_charMgr) {
        g_charMgr->removeKind(VW_CHARACTER_TYPE_ENEMY);
        g_charMgr->removeKind(VW_CHARACTER_TYPE_GIMMICK);
        g_charMgr->removeKind(VW_CHARACTER_TYPE_ITEMICON);
        g_charMgr->removeKind(VW_CHARACTER_TYPE_ITEM);
    }
    if (g_scriptHost)
        g_scriptHost->cleanup();
    if (g_charMgr)
        g_charMgr->resetHeartbeat();
    map->putDemoAllByFile();
    if (g_scriptMgr)
        g_scriptMgr->repeatResetDemos();
    map->streamBlocks(true, false);
    return 1;
}
