// Gimmicks and item icons worked by the player: which one the player checks,
// the boot flags, the character that booted, occupation and cut-scene
// activation.
#include "script_api/GimmickFunctions.h"

#include "framework/ScriptMgr/CScriptMgr.h"
#include "framework/WorldInterface/CharacterType.h"
#include "script_api/CheckSearch.h"
#include "script_api/ScriptArgs.h"
#include "world/Character/CCharacter.h"

#include <memory>

namespace {

// The one gimmick found without an icon that asks for more.
constexpr i32 kPlainCheckGimmick = 49490;

// Pushes the id findInFront gives for the first test below that the icon kind selects, or -1
// without searching when the kind is kNothing.
int VwGimmickCheck(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> current = lockCurrentObject();
    // Read once: the icon cannot change during the walk.
    const i32 kind = shownIconKind();
    const bool strict = kind == checkicon::kItem;
    const bool plain = kind == checkicon::kPlain || kind == checkicon::kPlainToo;
    const i32 found = kind == checkicon::kNothing ? -1
        : findInFront(VW_CHARACTER_TYPE_GIMMICK, current, [&](const CCharacter& g) {
              // Applies under every icon kind: an inactive or unlit gimmick is passed over before
              // its item or resource is looked at.
              if (g.state != VW_CHARACTER_STATE_ACTIVE || !g.lightHit)
                  return false;
              // With kItem only gimmicks carrying an item pass, so itemNo 0 fails even for
              // resource 49490. With either plain kind any active, lit gimmick passes; with other
              // kinds only resource 49490 does.
              return strict ? g.itemNo > 0 : plain || g.resourceId == kPlainCheckGimmick;
          });
    pushNumber(L, found);
    return 1;
}

// Unlike VwGimmickCheck, the icon kind only decides here whether to search at all; it does not
// narrow which item icons match.
int VwGimmickItemIconCheck(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const i32 found = !checkicon::letsItemsBeChecked(shownIconKind()) ? -1
        : findInFront(VW_CHARACTER_TYPE_ITEMICON, lockCurrentObject(), [](const CCharacter& icon) {
              return icon.state == VW_CHARACTER_STATE_ACTIVE && icon.lightHit;
          });
    pushNumber(L, found);
    return 1;
}

// A carried target answers 0 and leaves the booter alone: it is being moved,
// not worked. Any other miss ends the current object's booting.
int isBoot(lua_State* L, CharacterType type) noexcept
{
    // The id has to be read before lua_settop empties the stack.
    const i32 id = argInt(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> object = lockCharacterOrCurrent(type, id);
    const bool booted = object && !object->isLifted && object->booted;
    // Reached with a target that has not booted, or with no target at all; both clear booting on
    // the current object, which need not be the target.
    if (!booted && !(object && object->isLifted))
        if (const std::shared_ptr<CCharacter> current = lockCurrentObject())
            current->booting = 0;
    pushFlag(L, booted);
    return 1;
}

// Clears only the target's booted flag, so a later isBoot on it answers 0; the booting field that
// isBoot resets is left as it is.
int end(lua_State* L, CharacterType type) noexcept
{
    const i32 id = argInt(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> object = lockCharacterOrCurrent(type, id))
        object->booted = 0;
    return 0;
}

int VwGimmickIsBoot(lua_State* L) noexcept { return isBoot(L, VW_CHARACTER_TYPE_GIMMICK); }
int VwGimmickIsItemBoot(lua_State* L) noexcept { return isBoot(L, VW_CHARACTER_TYPE_ITEMICON); }
int VwGimmickEnd(lua_State* L) noexcept { return end(L, VW_CHARACTER_TYPE_GIMMICK); }
int VwGimmickItemIconEnd(lua_State* L) noexcept { return end(L, VW_CHARACTER_TYPE_ITEMICON); }

// Makes the booter the current object, so later calls that use lockCurrentObject act on it. The
// script gets 0 whether or not a booter was found.
int VwGimmickSetBootCharacterId(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (g_scriptMgr)
        if (const std::shared_ptr<CCharacter> booter = g_scriptMgr->getBootObject().lock())
            g_scriptMgr->pushCurrentObject(booter);
    pushNumber(L, 0);
    return 1;
}

int VwGimmickSetOcupation(lua_State* L) noexcept
{
    const bool occupied = argNumberAboveZero(L, 1);
    lua_settop(L, 0);
    if (!g_scriptMgr)
        return 0;
    g_scriptMgr->setOccupied(occupied);
    // Releasing also empties the stored occupant. Occupying without a current object still sets
    // the flag, but keeps whichever occupant was stored before.
    if (!occupied)
        g_scriptMgr->setOccupation({});
    else if (const std::shared_ptr<CCharacter> current = lockCurrentObject())
        g_scriptMgr->setOccupation(current);
    return 0;
}

int VwGimmickSetDemoActivation(lua_State* L) noexcept
{
    // The number is compared unrounded, so 0.25 activates while 0 and -3 deactivate.
    const bool active = argNumberAboveZero(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> current = lockCurrentObject())
        current->demoActivation = active ? 1 : 0;
    return 0;
}

constexpr ScriptFunctionEntry kGimmickFunctions[] = {
    {"VwGimmickCheck", &VwGimmickCheck},
    {"VwGimmickItemIconCheck", &VwGimmickItemIconCheck},
    {"VwGimmickIsBoot", &VwGimmickIsBoot},
    {"VwGimmickIsItemBoot", &VwGimmickIsItemBoot},
    {"VwGimmickEnd", &VwGimmickEnd},
    {"VwGimmickItemIconEnd", &VwGimmickItemIconEnd},
    {"VwGimmickSetBootCharacterId", &VwGimmickSetBootCharacterId},
    {"VwGimmickSetOcupation", &VwGimmickSetOcupation},
    {"VwGimmickSetDemoActivation", &VwGimmickSetDemoActivation},
};

} // namespace

// The array has static storage, so a table referring to it stays valid after the return.
ScriptFunctionTable gimmickFunctions() { return kGimmickFunctions; }
