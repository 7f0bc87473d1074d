// Which character is which: the main player's id, the current-object stack
// that every character function acts through, the character the main player
// carries, and the state that picks the script a character runs next.
#include "script_api/CharacterIdentityFunctions.h"

#include "framework/ScriptMgr/CScriptMgr.h"
#include "script_api/CharacterKeyArgs.h"
#include "script_api/ScriptArgs.h"
#include "world/CharacterMgr/CCharacterMgr.h"

namespace {

int VwCharacterSetMainPlayerId(lua_State* L) noexcept
{
    const i32 id = argInt(L, 1);
    lua_settop(L, 0);
    // The id is kept even when no player has it: the main player is then none.
    if (g_charMgr)
        g_charMgr->setMainPlayer(id, findCharacter(VW_CHARACTER_TYPE_PLAYER, id));
    return 0;
}

int VwCharacterGetMainPlayerId(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, g_charMgr ? g_charMgr->mainPlayerId : -1);
    return 1;
}

int VwCharacterSetCurrentId(lua_State* L) noexcept
{
    const std::shared_ptr<CCharacter> c = argCharacter(L, 1);
    lua_settop(L, 0);
    // A missing character is pushed too, as an empty entry, so the script's
    // matching reset pops what this pushed.
    if (g_scriptMgr)
        g_scriptMgr->pushCurrentObject(c);
    return 0;
}

int VwCharacterResetCurrentId(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (g_scriptMgr)
        g_scriptMgr->popCurrentObject();
    return 0;
}

int VwCharacterGetCurrentId(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushNumber(L, c ? i32(c->type) : 0);
    pushNumber(L, c ? c->id : -1);
    return 2;
}

int VwCharacterGetLiftedCurrentId(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> carried = carriedCharacter(lockMainPlayer());
    pushNumber(L, carried ? carried->id : -1);
    return 1;
}

int VwCharacterSetNextState(lua_State* L) noexcept
{
    const i32 state = argInt(L, 1);
    lua_settop(L, 0);
    // The running coroutine goes on; the manager picks the next by this state.
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->state = state;
    return 0;
}

int VwCharacterGetState(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushNumber(L, c ? c->state : 0);
    return 1;
}

constexpr ScriptFunctionEntry kCharacterIdentityFunctions[] = {
    {"VwCharacterSetMainPlayerId", &VwCharacterSetMainPlayerId},
    {"VwCharacterGetMainPlayerId", &VwCharacterGetMainPlayerId},
    {"VwCharacterSetCurrentId", &VwCharacterSetCurrentId},
    {"VwCharacterResetCurrentId", &VwCharacterResetCurrentId},
    {"VwCharacterGetCurrentId", &VwCharacterGetCurrentId},
    {"VwCharacterGetLiftedCurrentId", &VwCharacterGetLiftedCurrentId},
    {"VwCharacterSetNextState", &VwCharacterSetNextState},
    {"VwCharacterGetState", &VwCharacterGetState},
};

} // namespace

ScriptFunctionTable characterIdentityFunctions() { return kCharacterIdentityFunctions; }
