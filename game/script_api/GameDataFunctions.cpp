// Game flags and saving. Nothing here touches the save file: the save and
// delete functions only post a request, which the game data carries out in
// later frames (writing the file atomically), and scripts poll for its end.
#include "script_api/GameDataFunctions.h"

#include "framework/GameData/CGameData.h"
#include "framework/Script/ScriptNoOp.h"
#include "script_api/ScriptArgs.h"

#include <algorithm>

namespace {

CFlagBlock* flagBlock() { return g_gameData ? g_gameData->flags : nullptr; }

// Every flag from `first` to `last` that exists becomes 1 or 0. The range is
// cut to the flag store first, so a script's wide range cannot spin.
void setFlags(i64 first, i64 last, bool set)
{
    CFlagBlock* flags = flagBlock();
    if (!flags)
        return;
    first = std::max<i64>(first, 0);
    last = std::min<i64>(last, CFlagBlock::kFlagCount - 1);
    for (i64 flag = first; flag <= last; ++flag)
        flags->set(i32(flag), set ? 1 : 0);
}

int VwGameDataSetFlag(lua_State* L) noexcept
{
    // The value is compared as it is: 0.25 sets, -3 clears.
    const bool set = argNumberAboveZero(L, 1);
    const i32 flag = argInt(L, 2);
    lua_settop(L, 0);
    setFlags(flag, flag, set);
    return 0;
}

int VwGameDataGetFlag(lua_State* L) noexcept
{
    const i32 flag = argInt(L, 1);
    lua_settop(L, 0);
    const CFlagBlock* flags = flagBlock();
    pushNumber(L, flags ? flags->get(flag) : 0);
    return 1;
}

int VwGameDataSectionSetFlag(lua_State* L) noexcept
{
    const bool set = argNumberAboveZero(L, 1);
    const i32 first = argInt(L, 2);
    const i32 last = argInt(L, 3);
    lua_settop(L, 0);
    setFlags(first, last, set);
    return 0;
}

// Which protagonist is played; the character manager's own start value
// (the second) while there is none.
i32 playerGroup() { return g_playerVariantSource ? g_playerVariantSource() : 2; }

int VwGameDataGetControlType(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, playerGroup());
    return 1;
}

// A new request replaces a pending one: a second save starts over from
// writing, so the file is always one whole image.
void postSaveRequest(i32 request)
{
    if (!g_gameData)
        return;
    g_gameData->result = CGameData::kResultNone;
    g_gameData->step = 0;
    g_gameData->request = request;
}

int VwGameDataSave(lua_State* L) noexcept
{
    lua_settop(L, 0);
    postSaveRequest(CGameData::kSave);
    return 0;
}

int VwGameDataDelete(lua_State* L) noexcept
{
    lua_settop(L, 0);
    postSaveRequest(CGameData::kDelete);
    return 0;
}

int VwGameDataSaveLoadConfirm(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const bool finished = g_gameData && g_gameData->request == CGameData::kFinished;
    if (finished)
        g_gameData->request = CGameData::kIdle; // confirmed once
    pushFlag(L, finished);
    return 1;
}

int VwGameDataGetSaveLoadResult(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const bool success = g_gameData && g_gameData->result == CGameData::kResultSuccess;
    pushNumber(L, success ? 1 : 7);
    return 1;
}

int VwGameDataSystemMessageConfirm(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, 1);
    return 1;
}

constexpr ScriptFunctionEntry kGameDataFunctions[] = {
    {"VwGameDataSetFlag", &VwGameDataSetFlag},
    {"VwGameDataGetFlag", &VwGameDataGetFlag},
    {"VwGameDataSectionSetFlag", &VwGameDataSectionSetFlag},
    {"VwGameDataGetControlType", &VwGameDataGetControlType},
    {"VwGameDataSave", &VwGameDataSave},
    {"VwGameDataDelete", &VwGameDataDelete},
    {"VwGameDataSaveLoadConfirm", &VwGameDataSaveLoadConfirm},
    {"VwGameDataGetSaveLoadResult", &VwGameDataGetSaveLoadResult},
    {"VwGameDataDispNoSpaceMessage", &scriptNoOp},
    {"VwGameDataSystemMessageConfirm", &VwGameDataSystemMessageConfirm},
};

} // namespace

ScriptFunctionTable gameDataFunctions() { return kGameDataFunctions; }
