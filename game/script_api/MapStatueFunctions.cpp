// Warp statues for scripts. The area loader lists the statues of the loaded
// area; a statue's script finds its own index by its position, asks for the
// map screen in warp mode with it, and moves the player to the position of
// the statue chosen there. The menu requests are served by the in-game
// scene in its play state only.
#include "script_api/MapStatueFunctions.h"

#include "flow/Menu/CMenuMgr.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "script_api/ScriptArgs.h"
#include "world/Map/CMap.h"

namespace {

constexpr i32 kSeOkMain = 11; // VW_SYSTEM_SE_OK_MAIN
constexpr i32 kSeVolume = 255;

// A statue index as the statue scripts pass it: a number taken as a 32-bit
// float, then truncated.
i32 argStatueIndex(lua_State* L, int index) { return truncToI32(double(argFloat(L, index))); }

const MapJizoPoint* findStatue(const CMap& map, i32 index)
{
    for (const MapJizoPoint& p : map.jizoPoints)
        if (i32(p.id) == index)
            return &p;
    return nullptr;
}

int VwMapGetJizoIndex(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1);
    const f32 y = argFloat(L, 2);
    lua_settop(L, 0);
    i32 index = -1;
    // Exact: a script passes a statue's own position, never a nearby one.
    if (const std::shared_ptr<CMap> map = lockCurrentMap())
        for (const MapJizoPoint& p : map->jizoPoints)
            if (p.x == x && p.y == y) {
                index = i32(p.id);
                break;
            }
    pushNumber(L, index);
    return 1;
}

int VwMapGetJizoPosition(lua_State* L) noexcept
{
    const i32 index = argStatueIndex(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CMap> map = lockCurrentMap();
    const MapJizoPoint* p = map ? findStatue(*map, index) : nullptr;
    pushNumber(L, p ? p->x : -1.0f);
    pushNumber(L, p ? p->y : -1.0f);
    return 2;
}

int VwMapOpenPouse(lua_State* L) noexcept
{
    lua_settop(L, 0);
    // The sound plays now, whether or not the scene then opens the menu.
    if (g_menuMgr)
        g_menuMgr->pauseRequest = 1;
    if (g_gameSoundMgr)
        g_gameSoundMgr->playSe(kSeOkMain, kSeVolume);
    return 0;
}

int VwMapOpenJizoWarp(lua_State* L) noexcept
{
    const i32 index = argStatueIndex(L, 1);
    lua_settop(L, 0);
    // A negative index is "no request": the scene opens nothing.
    if (g_menuMgr)
        g_menuMgr->mapMenuRequest = index;
    return 0;
}

int VwMapPushUnUsedListAndDeleteCharacter(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    const i32 id = argInt(L, 2);
    lua_settop(L, 0);
    if (const std::shared_ptr<CMap> map = lockCurrentMap())
        map->pushUnusedAndDeleteCharacter(CharacterType(type), id);
    return 0;
}

constexpr ScriptFunctionEntry kMapStatueFunctions[] = {
    {"VwMapGetJizoIndex", &VwMapGetJizoIndex},
    {"VwMapGetJizoPosition", &VwMapGetJizoPosition},
    {"VwMapOpenPouse", &VwMapOpenPouse},
    {"VwMapOpenJizoWarp", &VwMapOpenJizoWarp},
    {"VwMapPushUnUsedListAndDeleteCharacter", &VwMapPushUnUsedListAndDeleteCharacter},
};

} // namespace

ScriptFunctionTable mapStatueFunctions() { return kMapStatueFunctions; }
