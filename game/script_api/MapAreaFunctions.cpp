// The current area as scripts see it: whether it runs, the change to the
// next area (only recorded here; the in-game scene carries it out over the
// following frames), the restart point the map holder keeps, and putting the
// area back in its freshly placed state.
#include "script_api/MapAreaFunctions.h"

#include "Core/File/SafeFileName.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "script_api/ScriptArgs.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// The start position of an area is the centre of the 960 x 544 screen.
constexpr f32 kScreenCentreX = 480.0f;
constexpr f32 kScreenCentreY = 272.0f;

std::shared_ptr<CMap> lockRunningMap()
{
    std::shared_ptr<CMap> map = lockCurrentMap();
    return map && map->loadState == kMapRunning ? map : nullptr;
}

int VwMapIsInitialized(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushFlag(L, lockRunningMap() != nullptr);
    return 1;
}

int VwMapIsLoadComplete(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CMap> map = lockCurrentMap();
    pushFlag(L, map && map->isLoaded());
    return 1;
}

// A reset without a restart point makes the one it leaves valid.
void markRestartPointSet()
{
    if (g_mapHolder && !g_mapHolder->restartPointSet) {
        g_mapHolder->restartPointSetBefore = 0;
        g_mapHolder->restartPointSet = 1;
    }
}

// What both resets end with: the repeating cut-scenes re-armed, the camera
// back on the followed character and the blocks around it streamed anew.
void finishReset(CMap& map)
{
    if (g_scriptMgr)
        g_scriptMgr->repeatResetDemos();
    map.reset();
    map.streamBlocks(true, false);
}

void placePlayers(f32 x, f32 y)
{
    if (!g_charMgr)
        return;
    // Held first: a position change must not pull characters from under the walk.
    std::vector<std::shared_ptr<CCharacter>> players;
    for (const auto& [id, player] : g_charMgr->characters[VW_CHARACTER_TYPE_PLAYER])
        players.push_back(player);
    for (const std::shared_ptr<CCharacter>& player : players)
        if (player)
            player->setPosition(x, y, 0.0f);
}

int VwMapReset(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CMap> map = lockRunningMap();
    if (!map) {
        pushNumber(L, 0);
        return 1;
    }
    const f32 startX = f32(map->header.startX), startY = f32(map->header.startY);
    map->setCameraTarget(startX - kScreenCentreX, startY - kScreenCentreY);
    const bool restartSet = g_mapHolder && g_mapHolder->restartPointSet == 1;
    // A restart point with a coordinate at 0 or below stores no position.
    if (restartSet && g_mapHolder->restartX > 0.0f && g_mapHolder->restartY > 0.0f)
        placePlayers(g_mapHolder->restartX, g_mapHolder->restartY);
    else
        placePlayers(startX, startY);
    if (!restartSet)
        markRestartPointSet();
    finishReset(*map);
    pushNumber(L, 1);
    return 1;
}

int VwMapResetNotRestartPoint(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CMap> map = lockRunningMap();
    if (map) {
        finishReset(*map);
        markRestartPointSet();
    }
    pushFlag(L, map != nullptr);
    return 1;
}

int VwMapReplace(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const bool replaced = g_mapHolder && g_mapHolder->replaceMap();
    // The characters the restreaming placed are initialised before the
    // script goes on.
    if (replaced && g_charMgr)
        g_charMgr->runInitScripts();
    pushFlag(L, replaced);
    return 1;
}

int streamRunningMap(lua_State* L, bool force, bool small)
{
    lua_settop(L, 0);
    const std::shared_ptr<CMap> map = lockRunningMap();
    if (map)
        map->streamBlocks(force, small);
    pushFlag(L, map != nullptr);
    return 1;
}

int VwMapReloadBlock(lua_State* L) noexcept { return streamRunningMap(L, true, false); }

// Streams only when the camera's block has changed.
int VwMapReloadBlockAround(lua_State* L) noexcept { return streamRunningMap(L, false, true); }

// Empty and missing texts both clear their part of the request.
bool present(const std::optional<std::string>& text) { return text && !text->empty(); }

void refuseNextMap(const char* why)
{
    jn::base::print(2, __FILE__, __LINE__, "VwMapSetNextMap", std::string(why) + "; no area change is recorded", true);
}

int VwMapSetNextMap(lua_State* L) noexcept
{
    const std::optional<std::string> area = argText(L, 1);
    const std::optional<std::string> entry = argText(L, 2);
    const i32 number = argInt(L, 3);
    lua_settop(L, 0);
    const std::shared_ptr<CMap> map = lockCurrentMap();
    if (!map)
        return 0;
    // A name cut to the fields' 31 characters would ask for another area or
    // another script, so a name that does not fit records nothing at all.
    if (present(area) && !isSafeFileName(area->c_str(), CMap::kNameSize - 1)) {
        refuseNextMap("the area name is too long or leaves the game folder");
        return 0;
    }
    if (present(entry)) {
        char name[CMap::kNameSize];
        const int length = number < 1 ? std::snprintf(name, sizeof name, "%s", entry->c_str())
                                      : std::snprintf(name, sizeof name, "%s_%d", entry->c_str(), number);
        if (length < 0 || u32(length) >= sizeof name) {
            refuseNextMap("the entry name is too long");
            return 0;
        }
    }
    map->setNextMap(present(area) ? area->c_str() : nullptr, present(entry) ? entry->c_str() : nullptr, number);
    // The restart point set before the change is not used after it.
    if (g_mapHolder) {
        g_mapHolder->restartPointSetBefore = g_mapHolder->restartPointSet;
        g_mapHolder->restartPointSet = 0;
    }
    return 0;
}

constexpr i32 kNoDirection = -1;

int VwMapSetRestartPoint(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1);
    const f32 y = argFloat(L, 2);
    lua_settop(L, 0);
    if (g_mapHolder)
        g_mapHolder->setRestartPoint(kNoDirection, x, y);
    return 0;
}

int VwMapSetRestartPointAndDirect(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1);
    const f32 y = argFloat(L, 2);
    const i32 direction = argInt(L, 3);
    lua_settop(L, 0);
    if (g_mapHolder)
        g_mapHolder->setRestartPoint(direction, x, y);
    return 0;
}

int VwMapGetRestartPoint(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, g_mapHolder ? g_mapHolder->restartX : 0.0f);
    pushNumber(L, g_mapHolder ? g_mapHolder->restartY : 0.0f);
    return 2;
}

int VwMapSetRestartEnvironmentalSe(lua_State* L) noexcept
{
    lua_settop(L, 0);
    // -1: the restart plays again whatever loop was playing.
    if (g_mapHolder)
        g_mapHolder->restartEnvironmentalSe = -1;
    return 0;
}

int VwMapPutDemoAllByFile(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (g_scriptMgr)
        g_scriptMgr->demoList.clear();
    // In any load state: the triggers come from the records already read.
    const std::shared_ptr<CMap> map = lockCurrentMap();
    if (!map)
        return 0;
    map->putDemoAllByFile();
    if (g_scriptMgr)
        g_scriptMgr->repeatResetDemos();
    return 0;
}

// The holder's two script flags: set for a number above 0 (0.5 included).
int setHolderFlag(lua_State* L, u8 CMapHolder::*flag)
{
    const bool set = argNumberAboveZero(L, 1);
    lua_settop(L, 0);
    if (g_mapHolder)
        g_mapHolder->*flag = set ? 1 : 0;
    return 0;
}

int pushHolderFlag(lua_State* L, u8 CMapHolder::*flag)
{
    lua_settop(L, 0);
    pushFlag(L, g_mapHolder && g_mapHolder->*flag);
    return 1;
}

int VwMapSetUseReturnHome(lua_State* L) noexcept { return setHolderFlag(L, &CMapHolder::useReturnHome); }

int VwMapGetUseReturnHome(lua_State* L) noexcept { return pushHolderFlag(L, &CMapHolder::useReturnHome); }

int VwMapSetHomeFlag(lua_State* L) noexcept { return setHolderFlag(L, &CMapHolder::homeFlag); }

int VwMapGetHomeFlag(lua_State* L) noexcept { return pushHolderFlag(L, &CMapHolder::homeFlag); }

int VwMapSetNotDrawLoadingFlag(lua_State* L) noexcept
{
    const bool set = argNumberAboveZero(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CMap> map = lockCurrentMap())
        map->hideLoading = set ? 1 : 0;
    return 0;
}

constexpr ScriptFunctionEntry kMapAreaFunctions[] = {
    {"VwMapIsInitialized", &VwMapIsInitialized},
    {"VwMapIsLoadComplete", &VwMapIsLoadComplete},
    {"VwMapReset", &VwMapReset},
    {"VwMapResetNotRestartPoint", &VwMapResetNotRestartPoint},
    {"VwMapReplace", &VwMapReplace},
    {"VwMapReloadBlock", &VwMapReloadBlock},
    {"VwMapReloadBlockAround", &VwMapReloadBlockAround},
    {"VwMapSetNextMap", &VwMapSetNextMap},
    {"VwMapSetRestartPoint", &VwMapSetRestartPoint},
    {"VwMapSetRestartPointAndDirect", &VwMapSetRestartPointAndDirect},
    {"VwMapGetRestartPoint", &VwMapGetRestartPoint},
    {"VwMapSetRestartEnvironmentalSe", &VwMapSetRestartEnvironmentalSe},
    {"VwMapPutDemoAllByFile", &VwMapPutDemoAllByFile},
    {"VwMapSetUseReturnHome", &VwMapSetUseReturnHome},
    {"VwMapGetUseReturnHome", &VwMapGetUseReturnHome},
    {"VwMapSetHomeFlag", &VwMapSetHomeFlag},
    {"VwMapGetHomeFlag", &VwMapGetHomeFlag},
    {"VwMapSetNotDrawLoadingFlag", &VwMapSetNotDrawLoadingFlag},
};

} // namespace

ScriptFunctionTable mapAreaFunctions() { return kMapAreaFunctions; }
