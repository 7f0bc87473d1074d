// The scene flow for scripts: the scene to switch to at the end of the
// frame, the pause menu asked for, and the play time in whole seconds.
#include "script_api/TaskFunctions.h"

#include "Core/Timer/VirtualVBlank.h"
#include "flow/Game/CGameTask.h"
#include "flow/Menu/CMenuMgr.h"
#include "flow/Title/CTitleTask.h"
#include "framework/App/CGameApp.h"
#include "script_api/ScriptArgs.h"
#include "world/Map/CMapHolder.h"

namespace {

constexpr i32 kTaskTitle = 0;

int VwChangeTask(lua_State* L) noexcept
{
    const i32 task = argInt(L, 1);
    lua_settop(L, 0);
    CAppTask* made = task == kTaskTitle ? static_cast<CAppTask*>(new CTitleTask()) : new CGameTask();
    if (g_gameApp) {
        // Of two changes in one frame the last wins; the first never entered.
        delete g_gameApp->next;
        g_gameApp->next = made;
    } else {
        delete made;
    }
    // The map and its characters are taken apart over the title's first frames.
    if (task == kTaskTitle && g_mapHolder)
        g_mapHolder->beginReload();
    return 0;
}

int VwPause(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (g_menuMgr)
        g_menuMgr->pauseRequest = 1;
    return 0;
}

int VwGetPlayTime(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const u32 rate = u32(g_frameRate.load());
    pushNumber(L, g_gameApp && rate ? g_gameApp->playTimeFrames / rate : 0u);
    return 1;
}

constexpr ScriptFunctionEntry kTaskFunctions[] = {
    {"VwChangeTask", &VwChangeTask},
    {"VwPause", &VwPause},
    {"VwGetPlayTime", &VwGetPlayTime},
};

} // namespace

ScriptFunctionTable taskFunctions() { return kTaskFunctions; }
