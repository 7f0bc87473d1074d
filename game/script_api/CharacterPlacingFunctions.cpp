// Making characters and taking them away. Every removal is deferred: a
// function only sets the removal countdown to 1, the character's own update
// counts it down and the manager's pass removes it later in the same play
// frame (unless the character's cancel flag holds it). New characters start
// in the initialize state; their script first runs in the next script pass.
#include "script_api/CharacterPlacingFunctions.h"

#include "script_api/CharacterKeyArgs.h"
#include "script_api/ScriptArgs.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/CharacterMgr/ScriptedPut.h"
#include "world/Map/CMap.h"
#include "world/Map/EnemiesByMapData.h"

#include <algorithm>
#include <array>

namespace {

// Placement references: the new character stays where it was made, or
// stands where the current object stands.
constexpr i32 kNoReference = -2;
constexpr i32 kCurrentReference = -1;
// Pursuers of these numbers stay when their target goes: they lose it.
constexpr std::array<i32, 7> kPursuersThatStay = {1005, 1026, 1028, 1030, 1031, 1033, 1147};
// The variables a character hands on.
constexpr i32 kSentVariables = 3;
constexpr i32 kEventKey = 0;

void markForRemoval(CCharacter& c) { c.deleteCountdown = 1; }

// A placement reference as the arguments give it: the id comes first; for
// -1 (the current object) the type plays no part.
struct Reference {
    i32 id;
    i32 type;
};

Reference referenceAt(lua_State* L, int first) { return {argInt(L, first), argInt(L, first + 1)}; }

std::shared_ptr<CCharacter> lockReference(Reference r)
{
    return r.id == kCurrentReference ? lockCurrentObject() : findCharacter(r.type, r.id);
}

// Stands the new character where the reference stands, turned and animated
// as it is; a reference that names nothing places nothing.
void placeAt(CCharacter& c, Reference r)
{
    if (r.id == kNoReference)
        return;
    const std::shared_ptr<CCharacter> reference = lockReference(r);
    if (!reference)
        return;
    c.setPosition(reference->x, reference->y, reference->z);
    c.rotation = reference->rotation;
    c.setAnimation(reference->animation, false);
    c.setDirection(reference->direction);
}

// Calls fn on each character of the type whose number is `number`, or on
// every one for a number of 0 or less; nothing for a type outside 0 to 7.
template <class Fn>
void forNumber(i32 type, i32 number, Fn&& fn)
{
    if (!g_charMgr || u32(type) >= u32(CCharacterMgr::kTypeCount))
        return;
    for (const auto& [id, c] : g_charMgr->characters[size_t(type)])
        if (number <= 0 || c->resourceId == number)
            fn(*c);
}

int VwCharacterPut(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    const i32 number = argInt(L, 2);
    const Reference reference = referenceAt(L, 3);
    lua_settop(L, 0);
    if (type == VW_CHARACTER_TYPE_PLAYER && g_charMgr) {
        // A living main player is the player: no second one is made.
        if (const std::shared_ptr<CCharacter> player = lockMainPlayer()) {
            if (g_charMgr->mainPlayerId == -1)
                g_charMgr->setMainPlayer(player->id, player);
            pushNumber(L, g_charMgr->mainPlayerId);
            return 1;
        }
    }
    const std::shared_ptr<CCharacter> c = putScriptedCharacter(CharacterType(type), number, HeartbeatRule::NonZero);
    // Looked up after the making: a key may name the new character itself.
    if (c)
        placeAt(*c, reference);
    pushNumber(L, c ? c->id : -1);
    return 1;
}

int VwCharacterPutEnemiesByMapData(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (const std::shared_ptr<CMap> map = lockCurrentMap())
        putEnemiesByMapData(*map);
    return 0;
}

int VwCharacterPutEffect(lua_State* L) noexcept
{
    const i32 number = argInt(L, 1);
    const Reference reference = referenceAt(L, 2);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c =
        g_charMgr ? g_charMgr->get(VW_CHARACTER_TYPE_EFFECT, g_charMgr->create(VW_CHARACTER_TYPE_EFFECT)) : nullptr;
    if (!c) {
        pushNumber(L, -1);
        return 1;
    }
    // Effects run no script: the animation is bound now when its file is resident.
    c->setResourceId(number);
    c->set();
    c->screenMode = 1;
    placeAt(*c, reference);
    pushNumber(L, c->id);
    return 1;
}

int VwCharacterPutItem(lua_State* L) noexcept
{
    const i32 itemNo = argInt(L, 1);
    const i32 itemValue = argInt(L, 2);
    const f32 x = argFloat(L, 3);
    const f32 y = argFloat(L, 4);
    lua_settop(L, 0);
    pushNumber(L, g_charMgr ? g_charMgr->putItem(itemNo, itemValue, x, y) : -1);
    return 1;
}

int VwCharacterDelete(lua_State* L) noexcept
{
    const std::shared_ptr<CCharacter> c = argCharacter(L, 1);
    lua_settop(L, 0);
    if (c)
        markForRemoval(*c);
    return 0;
}

int VwCharacterDeleteCurrent(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        markForRemoval(*c);
    return 0;
}

int VwCharacterDeleteCurrentAndDiscoveringEnemy(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> target = lockCurrentObject();
    if (!target)
        return 0;
    markForRemoval(*target);
    if (!g_charMgr)
        return 0;
    const CharacterKey key = target->key();
    for (const auto& [id, enemy] : g_charMgr->characters[VW_CHARACTER_TYPE_ENEMY]) {
        if (enemy->discoveryTarget != key)
            continue;
        if (std::find(kPursuersThatStay.begin(), kPursuersThatStay.end(), enemy->resourceId) !=
            kPursuersThatStay.end()) {
            // Its lost time counts from 0 again before it gives up.
            enemy->discoveryState = kDiscoveryLost;
            enemy->lostFrameCount = 0;
        } else {
            markForRemoval(*enemy);
        }
    }
    return 0;
}

int VwCharacterSetDeleteCancelFlagCurrent(lua_State* L) noexcept
{
    const bool set = argFlagAboveZero(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->deleteCancel = set ? 1 : 0;
    return 0;
}

int VwCharacterSetScrollDeleteCancelFlagCurrent(lua_State* L) noexcept
{
    const bool set = argFlagAboveZero(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->scrollDeleteCancel = set ? 1 : 0;
    return 0;
}

int VwCharacterDeleteResourceId(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    const i32 number = argInt(L, 2);
    lua_settop(L, 0);
    forNumber(type, number, markForRemoval);
    return 0;
}

int VwCharacterCountResourceId(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    const i32 number = argInt(L, 2);
    lua_settop(L, 0);
    // Those marked for removal are still there to count.
    i32 count = 0;
    forNumber(type, number, [&](const CCharacter&) { ++count; });
    pushNumber(L, count);
    return 1;
}

int VwCharacterSendEvent(lua_State* L) noexcept
{
    const std::shared_ptr<CCharacter> target = argCharacter(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> sender = lockCurrentObject();
    if (!sender || !target)
        return 0;
    const i32 event = sender->getEventId(kEventKey);
    if (event == -1)
        return 0;
    // A target with an event of its own keeps it; the sender's goes either way.
    target->eventIds.insert({kEventKey, event});
    sender->eventIds.erase(kEventKey);
    return 0;
}

int VwCharacterSendMoveAbout(lua_State* L) noexcept
{
    const std::shared_ptr<CCharacter> target = argCharacter(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> sender = lockCurrentObject();
    if (!sender || !target)
        return 0;
    // Copied first: the target may be the sender itself.
    const std::vector<RoutePoint> points = sender->moveAboutPoints;
    target->moveAboutPoints.insert(target->moveAboutPoints.end(), points.begin(), points.end());
    sender->moveAboutPoints.clear();
    return 0;
}

int VwCharacterSendVariable(lua_State* L) noexcept
{
    const std::shared_ptr<CCharacter> target = argCharacter(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> sender = lockCurrentObject();
    if (!sender || !target)
        return 0;
    for (i32 key = 0; key < kSentVariables; ++key) {
        target->setVariable(key, sender->getVariable(key));
        sender->setVariable(key, -1);
    }
    return 0;
}

constexpr ScriptFunctionEntry kCharacterPlacingFunctions[] = {
    {"VwCharacterPut", &VwCharacterPut},
    {"VwCharacterPutEnemiesByMapData", &VwCharacterPutEnemiesByMapData},
    {"VwCharacterPutEffect", &VwCharacterPutEffect},
    {"VwCharacterPutItem", &VwCharacterPutItem},
    {"VwCharacterDelete", &VwCharacterDelete},
    {"VwCharacterDeleteCurrent", &VwCharacterDeleteCurrent},
    {"VwCharacterDeleteCurrentAndDiscoveringEnemy", &VwCharacterDeleteCurrentAndDiscoveringEnemy},
    {"VwCharacterSetDeleteCancelFlagCurrent", &VwCharacterSetDeleteCancelFlagCurrent},
    {"VwCharacterSetScrollDeleteCancelFlagCurrent", &VwCharacterSetScrollDeleteCancelFlagCurrent},
    {"VwCharacterDeleteResourceId", &VwCharacterDeleteResourceId},
    {"VwCharacterCountResourceId", &VwCharacterCountResourceId},
    {"VwCharacterSendEvent", &VwCharacterSendEvent},
    {"VwCharacterSendMoveAbout", &VwCharacterSendMoveAbout},
    {"VwCharacterSendVariable", &VwCharacterSendVariable},
};

} // namespace

ScriptFunctionTable characterPlacingFunctions() { return kCharacterPlacingFunctions; }
