// A character's script variables and links, and carrying: the "Player"
// functions act on the main player, the others on the current object. A
// carried character counts only while the manager still holds it.
#include "script_api/CharacterVariableFunctions.h"

#include "script_api/CharacterKeyArgs.h"
#include "script_api/ScriptArgs.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/MapBytes.h"

namespace {

// HoldDataBase record: the stamina cost of carrying the character.
constexpr u32 kHoldStaminaCost = 4;

int VwCharacterSetVariable(lua_State* L) noexcept
{
    const i32 key = argInt(L, 1);
    const i32 value = argInt(L, 2);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->setVariable(key, value);
    return 0;
}

int VwCharacterGetVariable(lua_State* L) noexcept
{
    const i32 key = argInt(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushNumber(L, c ? c->getVariable(key) : -1);
    return 1;
}

int VwCharacterDeleteVariable(lua_State* L) noexcept
{
    const i32 key = argInt(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->variables.erase(key);
    return 0;
}

// The current object's linked slot, or null without one or outside 0 to 7.
const CharacterKey* linkedSlot(i32 slot)
{
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (!c || slot < 0 || slot >= CCharacter::kLinkedCharacters)
        return nullptr;
    return &c->linkedCharacters[size_t(slot)];
}

int VwCharacterGetLinkedCharacterId(lua_State* L) noexcept
{
    const i32 slot = argInt(L, 1);
    lua_settop(L, 0);
    const CharacterKey* key = linkedSlot(slot);
    pushNumber(L, key ? key->id : -1);
    return 1;
}

int VwCharacterGetLinkedCharacterType(lua_State* L) noexcept
{
    const i32 slot = argInt(L, 1);
    lua_settop(L, 0);
    const CharacterKey* key = linkedSlot(slot);
    pushNumber(L, key ? key->type : -1);
    return 1;
}

int VwCharacterSetPlayerLifted(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    const i32 id = argInt(L, 2);
    lua_settop(L, 0);
    // A character carried before keeps its carried mark.
    if (const std::shared_ptr<CCharacter> player = lockMainPlayer())
        player->setLifted(CharacterType(type), id);
    return 0;
}

int VwCharacterGetPlayerLifted(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> carried = carriedCharacter(lockMainPlayer());
    pushNumber(L, carried ? carried->id : -1);
    return 1;
}

int VwCharacterSetPlayerLiftedType(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> player = lockMainPlayer())
        player->setLiftType(type);
    return 0;
}

int VwCharacterSetLiftedType(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->setLiftType(type);
    return 0;
}

int VwCharacterGetPlayerLiftedType(lua_State* L) noexcept
{
    lua_settop(L, 0);
    // No carrying type is -1: without a main player nothing carries.
    const std::shared_ptr<CCharacter> player = lockMainPlayer();
    pushNumber(L, player ? player->liftType : -1);
    return 1;
}

int VwCharacterPlayerIsLift(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushFlag(L, carriedCharacter(lockMainPlayer()) != nullptr);
    return 1;
}

int VwCharacterSetIsEnableLift(lua_State* L) noexcept
{
    const bool enable = argFlagAboveZero(L, 1);
    lua_settop(L, 0);
    // A carrier drops a character that may not stay carried at its next update.
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->enableLift = enable ? 1 : 0;
    return 0;
}

int VwCharacterGetPayStaminaLift(lua_State* L) noexcept
{
    lua_settop(L, 0);
    // Only the amount: the stamina functions spend it.
    const std::shared_ptr<CCharacter> carried = carriedCharacter(lockMainPlayer());
    const u8* hold = carried && g_charMgr ? g_charMgr->findHoldRecord(carried->resourceId) : nullptr;
    pushNumber(L, hold ? mapbytes::i32At(hold, kHoldStaminaCost) : 0);
    return 1;
}

constexpr ScriptFunctionEntry kCharacterVariableFunctions[] = {
    {"VwCharacterSetVariable", &VwCharacterSetVariable},
    {"VwCharacterGetVariable", &VwCharacterGetVariable},
    {"VwCharacterDeleteVariable", &VwCharacterDeleteVariable},
    {"VwCharacterGetLinkedCharacterId", &VwCharacterGetLinkedCharacterId},
    {"VwCharacterGetLinkedCharacterType", &VwCharacterGetLinkedCharacterType},
    {"VwCharacterSetPlayerLifted", &VwCharacterSetPlayerLifted},
    {"VwCharacterGetPlayerLifted", &VwCharacterGetPlayerLifted},
    {"VwCharacterSetPlayerLiftedType", &VwCharacterSetPlayerLiftedType},
    {"VwCharacterSetLiftedType", &VwCharacterSetLiftedType},
    {"VwCharacterGetPlayerLiftedType", &VwCharacterGetPlayerLiftedType},
    {"VwCharacterPlayerIsLift", &VwCharacterPlayerIsLift},
    {"VwCharacterSetIsEnableLift", &VwCharacterSetIsEnableLift},
    {"VwCharacterGetPayStaminaLift", &VwCharacterGetPayStaminaLift},
};

} // namespace

ScriptFunctionTable characterVariableFunctions() { return kCharacterVariableFunctions; }
