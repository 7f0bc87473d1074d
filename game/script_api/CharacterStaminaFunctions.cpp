// The chase as scripts see it: the character manager's sight pass decides
// what an enemy has found and the manager keeps the stamina; these read and
// steer both. The hiding level and the event ids are the character's own.
#include "script_api/CharacterStaminaFunctions.h"

#include "framework/GameData/CGameData.h"
#include "framework/ScriptMgr/CScriptMgr.h"
#include "script_api/CharacterKeyArgs.h"
#include "script_api/ScriptArgs.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Event/CEventMgr.h"
#include "world/Support/WalkByKey.h"

#include <algorithm>
#include <cmath>

namespace {

using CharacterRef = std::shared_ptr<CCharacter>;

// Bounds the index into the manager's staminaPay: kinds 0 to 3 are read, anything else gets the
// fallback below.
constexpr i32 kStaminaPayKinds = 4;
// The answer for a kind out of range or without a character manager; it is 1, not 0, so a script
// still sees a cost.
constexpr i32 kUnknownStaminaPay = 1;

// Enemies that chase without counting as a chase of the player.
constexpr i32 kExemptChasers[] = {1140, 1155, 1156, 1157};

// Hiding from level 2 on counts towards the achievement of hiding often.
constexpr i32 kCountedRefugeLevel = 2;
// Slot of the save file's achievement block that holds the number of hidings.
constexpr i32 kRefugeCounter = 3;
constexpr i32 kRefugesForTrophy = 50;
constexpr i32 kTrophyRefuge = 15;

// Compares against resource ids, not the per-map ids that name single characters.
bool exemptChaser(i32 number) { return std::find(std::begin(kExemptChasers), std::end(kExemptChasers), number) != std::end(kExemptChasers); }

// The character a discovery target names, if it still exists.
CharacterRef discoveryTarget(const CCharacter& c) { return findCharacter(c.discoveryTarget.type, c.discoveryTarget.id); }

int VwCharacterIsGhostLightHit(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CharacterRef c = lockCurrentObject();
    pushNumber(L, c ? c->ghostLightHit : 0);
    return 1;
}

int VwCharacterSetCheckRadius(lua_State* L) noexcept
{
    const f32 radius = argFloat(L, 1);
    // Clearing the stack discards the arguments, so they have to be read before it; in the
    // functions that answer, it leaves only the pushed results.
    lua_settop(L, 0);
    if (const CharacterRef c = lockCurrentObject())
        c->checkRadius = radius;
    return 0;
}

int VwCharacterSetEventId(lua_State* L) noexcept
{
    const i32 key = argInt(L, 1);
    const i32 event = argInt(L, 2);
    lua_settop(L, 0);
    // The first id stored under a key stays.
    if (const CharacterRef c = lockCurrentObject())
        c->eventIds.emplace(key, event);
    return 0;
}

// Without a current object the answer is -1; with one, the character's own lookup decides what an
// unset key gives.
int VwCharacterGetEventId(lua_State* L) noexcept
{
    const i32 key = argInt(L, 1);
    lua_settop(L, 0);
    const CharacterRef c = lockCurrentObject();
    pushNumber(L, c ? c->getEventId(key) : -1);
    return 1;
}

// The check has to run before the lookup, which asks the event manager which voluntary event is
// now called. -1 is the answer when there is no current object or no event manager.
int VwCharacterVoluntaryEventCheck(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CharacterRef c = lockCurrentObject();
    i32 called = -1;
    if (c && g_eventMgr) {
        g_eventMgr->checkVoluntary(c);
        called = g_eventMgr->findCalledVoluntary();
    }
    pushNumber(L, called);
    return 1;
}

int VwCharacterGetRestStaminaRate(lua_State* L) noexcept
{
    lua_settop(L, 0);
    // The casts force a float division: 30 of 120 gives 0.25, where whole numbers would give 0.
    // Without a manager the rate reads as full.
    pushNumber(L, g_charMgr ? f32(g_charMgr->stamina) / f32(g_charMgr->staminaMax) : 1.0f);
    return 1;
}

int VwCharacterGetStaminaPay(lua_State* L) noexcept
{
    const i32 kind = argInt(L, 1);
    lua_settop(L, 0);
    // The range test guards the index: a negative kind cast to size_t would become a huge one.
    const bool known = g_charMgr && kind >= 0 && kind < kStaminaPayKinds;
    pushNumber(L, known ? g_charMgr->staminaPay[size_t(kind)] : kUnknownStaminaPay);
    return 1;
}

int VwCharacterGetStaminaRecover(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, g_charMgr ? g_charMgr->staminaRecover : 0);
    return 1;
}

// Answers with the amount asked for, not with the change the manager made, and does so even when
// there is no manager.
int VwCharacterAddStamina(lua_State* L) noexcept
{
    const i32 amount = argInt(L, 1);
    lua_settop(L, 0);
    if (g_charMgr)
        g_charMgr->addStamina(amount);
    pushNumber(L, amount);
    return 1;
}

int VwCharacterDownStamina(lua_State* L) noexcept
{
    const i32 amount = argInt(L, 1);
    lua_settop(L, 0);
    if (g_charMgr)
        g_charMgr->downStamina(amount);
    pushNumber(L, amount);
    return 1;
}

int VwCharacterSetDiscoveryUpdateFlag(lua_State* L) noexcept
{
    const bool set = argFlagAboveZero(L, 1);
    lua_settop(L, 0);
    if (const CharacterRef c = lockCurrentObject())
        c->discoveryUpdateFlag = set ? 1 : 0;
    return 0;
}

int VwCharacterGetDiscoveryState(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CharacterRef c = lockCurrentObject();
    pushNumber(L, c ? c->discoveryState : 0);
    return 1;
}

// Reads the stored key without looking the character up, so the target may already be gone. 0 also
// stands for no current object, so it can't be told from type 0.
int VwCharacterGetDiscoveryTargetType(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CharacterRef c = lockCurrentObject();
    pushNumber(L, c ? i32(c->discoveryTarget.type) : 0);
    return 1;
}

int VwCharacterGetDiscoveryTargetId(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CharacterRef c = lockCurrentObject();
    pushNumber(L, c ? c->discoveryTarget.id : 0);
    return 1;
}

// Tells whether some enemy has currently found a player. With both flags 0 the current object and
// the exempt chasers are passed over, so a lone 1155 in pursuit gives false; with the second flag
// set it gives true.
int VwCharacterIsFoundPlayer(lua_State* L) noexcept
{
    // Each flag is off only at 0.
    const bool includeSelf = argInt(L, 1) != 0;
    const bool includeExempt = argInt(L, 2) != 0;
    lua_settop(L, 0);
    const CharacterRef c = lockCurrentObject();
    bool found = false;
    // Returning true from the callback moves on to the next enemy, and false ends the walk at the
    // first match.
    if (c && g_charMgr)
        walkByKey(g_charMgr->characters[VW_CHARACTER_TYPE_ENEMY], [&](const CharacterRef& e) {
            // The ids alone: the current object need not be an enemy.
            if (!includeSelf && e->id == c->id)
                return true;
            if (!includeExempt && exemptChaser(e->resourceId))
                return true;
            // Both tests are needed: the target may be something other than a player, and a target
            // key can outlast the found state.
            found = e->discoveryTarget.type == VW_CHARACTER_TYPE_PLAYER && e->discoveryState == kDiscoveryFound;
            return !found;
        });
    pushFlag(L, found);
    return 1;
}

int VwCharacterGetDiscoveryTargetDistance(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CharacterRef c = lockCurrentObject();
    // Whatever the state: a lost target's distance is still there.
    const CharacterRef t = c ? discoveryTarget(*c) : nullptr;
    // -1 can't be a real distance, so it marks a missing current object or a target that no longer
    // exists.
    f32 distance = -1.0f;
    if (t) {
        const f32 dx = t->x - c->x, dy = t->y - c->y;
        distance = std::sqrt(dx * dx + dy * dy);
    }
    pushNumber(L, distance);
    return 1;
}

// Unlike the distance, the position is given only while the state is found; otherwise both values
// are -1. Two numbers are pushed in either case, as the returned count promises.
int VwCharacterGetDiscoveryTargetPosition(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CharacterRef c = lockCurrentObject();
    const CharacterRef t = c && c->discoveryState == kDiscoveryFound ? discoveryTarget(*c) : nullptr;
    pushNumber(L, t ? t->x : -1.0f);
    pushNumber(L, t ? t->y : -1.0f);
    return 2;
}

// Makes the current object find the main player outright, with no test of distance or sight. State
// and target are set together because the position and the found-player query rely on both.
int VwCharacterFindPlayer(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CharacterRef c = lockCurrentObject();
    const CharacterRef player = lockMainPlayer();
    if (c && player) {
        c->discoveryState = kDiscoveryFound;
        c->discoveryTarget = player->key();
    }
    return 0;
}

int VwCharacterGetRefugeLevel(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CharacterRef player = lockMainPlayer();
    pushNumber(L, player ? player->refugeLevel : 0);
    return 1;
}

// One more hiding, outside cut-scenes; the count comes from the save file
// and is held at the achievement's threshold, so it never runs over.
void countRefuge()
{
    // A missing script manager counts as no cut-scene, so the hiding is still counted.
    CTrophyBlock* block = g_gameData ? g_gameData->achievements : nullptr;
    if (!block || (g_scriptMgr && g_scriptMgr->demoState == CScriptMgr::kDemoRunning))
        return;
    // The sum is taken in 64 bits, so even the largest 32-bit count can be raised by one before
    // the cap. A stored 49 becomes 50 and unlocks; a stored 50 goes to 51 and is held at 50.
    const i32 count = i32(std::min<i64>(i64(block->counter(kRefugeCounter)) + 1, kRefugesForTrophy));
    block->setCounter(kRefugeCounter, count);
    // At the cap this holds again for every later hiding, so the unlock call has to bear repeats.
    if (count == kRefugesForTrophy)
        block->unlockOnce(kTrophyRefuge);
}

// Acts on the main player, not the current object. The previous level is not compared, so setting
// 2 and then 3 counts two hidings. In a cut-scene the level still changes, but nothing is counted.
int VwCharacterSetRefugeLevel(lua_State* L) noexcept
{
    const i32 level = argInt(L, 1);
    lua_settop(L, 0);
    const CharacterRef player = lockMainPlayer();
    if (!player)
        return 0;
    player->refugeLevel = level;
    if (level >= kCountedRefugeLevel)
        countRefuge();
    return 0;
}

// The value is kept unchecked. CharacterReach reads it when hiding level 3 matters: pattern 1, a
// negative one or one above 3 lets this character reach a player in the garbage.
int VwCharacterSetReactionGarbagePattern(lua_State* L) noexcept
{
    const i32 pattern = argInt(L, 1);
    lua_settop(L, 0);
    if (const CharacterRef c = lockCurrentObject())
        c->reactionGarbagePattern = pattern;
    return 0;
}

// Pairs each script name with its handler. The handlers are local to this file, so one left out of
// the list can't be reached from scripts through this table.
constexpr ScriptFunctionEntry kCharacterStaminaFunctions[] = {
    {"VwCharacterIsGhostLightHit", &VwCharacterIsGhostLightHit},
    {"VwCharacterSetCheckRadius", &VwCharacterSetCheckRadius},
    {"VwCharacterSetEventId", &VwCharacterSetEventId},
    {"VwCharacterGetEventId", &VwCharacterGetEventId},
    {"VwCharacterVoluntaryEventCheck", &VwCharacterVoluntaryEventCheck},
    {"VwCharacterGetRestStaminaRate", &VwCharacterGetRestStaminaRate},
    {"VwCharacterGetStaminaPay", &VwCharacterGetStaminaPay},
    {"VwCharacterGetStaminaRecover", &VwCharacterGetStaminaRecover},
    {"VwCharacterAddStamina", &VwCharacterAddStamina},
    {"VwCharacterDownStamina", &VwCharacterDownStamina},
    {"VwCharacterSetDiscoveryUpdateFlag", &VwCharacterSetDiscoveryUpdateFlag},
    {"VwCharacterGetDiscoveryState", &VwCharacterGetDiscoveryState},
    {"VwCharacterGetDiscoveryTargetType", &VwCharacterGetDiscoveryTargetType},
    {"VwCharacterGetDiscoveryTargetId", &VwCharacterGetDiscoveryTargetId},
    {"VwCharacterIsFoundPlayer", &VwCharacterIsFoundPlayer},
    {"VwCharacterGetDiscoveryTargetDistance", &VwCharacterGetDiscoveryTargetDistance},
    {"VwCharacterGetDiscoveryTargetPosition", &VwCharacterGetDiscoveryTargetPosition},
    {"VwCharacterFindPlayer", &VwCharacterFindPlayer},
    {"VwCharacterGetRefugeLevel", &VwCharacterGetRefugeLevel},
    {"VwCharacterSetRefugeLevel", &VwCharacterSetRefugeLevel},
    {"VwCharacterSetReactionGarbagePattern", &VwCharacterSetReactionGarbagePattern},
};

} // namespace

ScriptFunctionTable characterStaminaFunctions() { return kCharacterStaminaFunctions; }
