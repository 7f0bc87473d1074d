/*
 * Resolves characters for script functions through the shared g_charMgr; without that manager
 * every lookup here gives null.
 */
#include "script_api/CharacterKeyArgs.h"

#include "script_api/ScriptArgs.h"
#include "world/CharacterMgr/CCharacterMgr.h"

std::shared_ptr<CCharacter> findCharacter(i32 type, i32 id)
{
    return g_charMgr ? g_charMgr->get(CharacterType(type), id) : nullptr;
}

std::shared_ptr<CCharacter> argCharacter(lua_State* L, int first)
{
    return findCharacter(argInt(L, first), argInt(L, first + 1));
}

std::shared_ptr<CCharacter> lockMainPlayer() { return g_charMgr ? g_charMgr->getMainPlayer().lock() : nullptr; }

std::shared_ptr<CCharacter> carriedCharacter(const std::shared_ptr<CCharacter>& carrier)
{
    const std::shared_ptr<CCharacter> carried = carrier ? carrier->getLifted() : nullptr;
    // Compares the pointers because the key may by now name a different character; a hit on type
    // and id alone would not prove this one is still held.
    return carried && findCharacter(carried->type, carried->id) == carried ? carried : nullptr;
}
