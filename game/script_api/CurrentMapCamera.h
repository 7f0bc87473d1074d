#pragma once
// The camera fields of the script manager's current map, for the functions
// that only store what they read.

#include "script_api/ScriptArgs.h"
#include "world/Map/CMap.h"

// Clears the stack, then lets `set` change the current map's camera; nothing
// without a map. Read the arguments first.
template <class Set>
int setCurrentMapCamera(lua_State* L, Set&& set)
{
    lua_settop(L, 0);
    if (const std::shared_ptr<CMap> map = lockCurrentMap())
        set(map->camera);
    return 0;
}
