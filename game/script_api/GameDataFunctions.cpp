// Game flags and saving. Nothing here touches the save file: the save and
// delete functions only post a request, which the game data carries out in
// later frames (writing the file atomically), and scripts poll for its end.
#include "script_api/GameDataFunctions.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "framework/GameData/CGameData.h"
#include "framework/Script/ScriptNoOp.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "script_api/RandomChoice.h"
#include "script_api/ScriptArgs.h"
#include "world/Map/CMapMgr.h"
#include "world/Map/MapTables.h"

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

// Flags of the town's and old town's visits, cleared or drawn again when the
// player leaves for another area.
constexpr i32 kTownFlags[] = {20017, 20018, 20080, 20081, 20082};
constexpr i32 kTownChoice = 20080; // one of three, drawn outside the town
constexpr i32 kOldTownFirst = 20115;
constexpr i32 kOldTownLast = 20118;
constexpr i32 kMoveFirst = 20151;
constexpr i32 kMoveLast = 20176;

int VwGameDataCheakFlagMoveMap(lua_State* L) noexcept
{
    lua_settop(L, 0);
    CFlagBlock* flags = flagBlock();
    if (!flags)
        return 0;
    const i32 current = g_mapMgr ? g_mapMgr->mapId : -1;
    if (current != findMapIdByFile("town.vlwk")) {
        for (i32 flag : kTownFlags)
            flags->set(flag, 0);
        flags->set(kTownChoice + randomOfThree(), 1);
    }
    if (current != findMapIdByFile("oldtown.vlwk"))
        setFlags(kOldTownFirst, kOldTownLast, false);
    for (i32 flag = kMoveFirst; flag <= kMoveLast; ++flag)
        if (flags->get(flag) == 1) // other values are game code's own
            flags->set(flag, 0);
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

// The map-list name of the current map; none without a map or its record.
std::optional<std::string> currentMapListName()
{
    const char* name = g_mapMgr ? mapListName(findMapListRecord(g_mapMgr->mapId)) : nullptr;
    return name ? std::optional<std::string>(name) : std::nullopt;
}

int VwGameDataSavePlace(lua_State* L) noexcept
{
    const std::optional<std::string> name = argText(L, 1);
    const i32 x = argInt(L, 2);
    const i32 y = argInt(L, 3);
    const i32 demoNumber = argInt(L, 4);
    lua_settop(L, 0);
    if (!g_gameData)
        return 0;
    // The name is where a continued game loads its area and script: one
    // that would not load back (none, too long, a path out of the game
    // folder) is taken as empty, and the current area's name stands in.
    CLocationBlock& location = *g_gameData->location;
    bool placed = name && !name->empty() && location.setName(*name);
    if (!placed) {
        const std::optional<std::string> listed = currentMapListName();
        placed = listed && location.setName(*listed);
    }
    if (placed)
        location.setPlace(f32(x), f32(y), demoNumber);
    else
        jn::base::print(2, __FILE__, __LINE__, "VwGameDataSavePlace",
                        "no area name to save the place under; the saved place is kept", true);
    g_gameData->placeState->setValue(1, u32(playerGroup()));
    g_gameData->placeState->setValue(2, u32(g_gameSoundMgr ? g_gameSoundMgr->envSoundId : -1));
    return 0;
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
    {"VwGameDataCheakFlagMoveMap", &VwGameDataCheakFlagMoveMap},
    {"VwGameDataGetControlType", &VwGameDataGetControlType},
    {"VwGameDataSavePlace", &VwGameDataSavePlace},
    {"VwGameDataSave", &VwGameDataSave},
    {"VwGameDataDelete", &VwGameDataDelete},
    {"VwGameDataSaveLoadConfirm", &VwGameDataSaveLoadConfirm},
    {"VwGameDataGetSaveLoadResult", &VwGameDataGetSaveLoadResult},
    {"VwGameDataDispNoSpaceMessage", &scriptNoOp},
    {"VwGameDataSystemMessageConfirm", &VwGameDataSystemMessageConfirm},
};

} // namespace

ScriptFunctionTable gameDataFunctions() { return kGameDataFunctions; }
