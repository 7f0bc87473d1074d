// The enemy's side of the chase and the player's triggers. The reach
// functions walk the items and then the players, each kind by id; the boot
// functions mark a target as triggered and make the current object the one
// its script sees as the trigger.
#include "script_api/CharacterKillFunctions.h"

#include "framework/ScriptMgr/CScriptMgr.h"
#include "script_api/CharacterKeyArgs.h"
#include "script_api/CharacterReach.h"
#include "script_api/ScriptArgs.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/MapBytes.h"
#include "world/Support/WalkByKey.h"

#include <cmath>

namespace {

using CharacterRef = std::shared_ptr<CCharacter>;

// Fields of the killer's CharacterDataBase record.
constexpr u32 kRecordDeathType = 8;
constexpr u32 kRecordContactRadius = 44;
constexpr i32 kFirstDeathType = 1;
constexpr i32 kLastDeathType = 6;

// Items first, then players, each by ascending id.
template <class Fn>
void walkReachable(Fn&& fn)
{
    for (CharacterType type : {VW_CHARACTER_TYPE_ITEM, VW_CHARACTER_TYPE_PLAYER})
        walkByKey(g_charMgr->characters[type], [&](const CharacterRef& t) {
            fn(*t);
            return true;
        });
}

// Kills what the reach takes in; the number of players killed now.
i32 killInReach(const CCharacter& killer, const CharacterReach& reach)
{
    const u8* record = g_charMgr->findCharacterRecord(killer.resourceId);
    const i32 deathType = record ? mapbytes::i32At(record, kRecordDeathType) : 0;
    i32 killed = 0;
    walkReachable([&](CCharacter& t) {
        if (!reach.reaches(killer, t))
            return;
        const bool player = t.type == VW_CHARACTER_TYPE_PLAYER;
        if (player && t.state == VW_CHARACTER_STATE_DEATH)
            return;
        if (deathType >= kFirstDeathType && deathType <= kLastDeathType)
            g_charMgr->playerDeathType = deathType;
        if (player)
            ++killed;
        t.state = VW_CHARACTER_STATE_DEATH;
    });
    return killed;
}

CharacterReach argReach(lua_State* L)
{
    CharacterReach reach;
    reach.range = argFloat(L, 1);
    reach.angle = argInt(L, 2);
    return reach;
}

int VwCharacterKillPlayer(lua_State* L) noexcept
{
    CharacterReach reach = argReach(L);
    lua_settop(L, 0);
    const CharacterRef c = lockCurrentObject();
    i32 killed = 0;
    if (c && g_charMgr) {
        // A killer without a record reaches as far as its victims' radii.
        const u8* record = g_charMgr->findCharacterRecord(c->resourceId);
        reach.ownRadius = record ? mapbytes::f32At(record, kRecordContactRadius) : 0.0f;
        reach.negativeReachesAll = true;
        reach.level3Hides = true;
        killed = killInReach(*c, reach);
    }
    pushNumber(L, killed);
    return 1;
}

int VwCharacterKillPlayerOffset(lua_State* L) noexcept
{
    CharacterReach reach = argReach(L);
    reach.offsetX = f32(argInt(L, 3));
    reach.offsetY = f32(argInt(L, 4));
    lua_settop(L, 0);
    const CharacterRef c = lockCurrentObject();
    i32 killed = 0;
    if (c && g_charMgr) {
        reach.ownRadius = c->hitRadius;
        reach.negativeReachesAll = true;
        killed = killInReach(*c, reach);
    }
    pushNumber(L, killed);
    return 1;
}

int VwCharacterActRangePlayer(lua_State* L) noexcept
{
    CharacterReach reach = argReach(L);
    lua_settop(L, 0);
    const CharacterRef c = lockCurrentObject();
    bool any = false;
    if (c && g_charMgr) {
        reach.ownRadius = c->hitRadius;
        walkReachable([&](CCharacter& t) { any = any || (t.type == VW_CHARACTER_TYPE_PLAYER && reach.reaches(*c, t)); });
    }
    pushFlag(L, any);
    return 1;
}

int VwCharactererRangePlayer(lua_State* L) noexcept
{
    CharacterReach reach = argReach(L);
    lua_settop(L, 0);
    const CharacterRef c = lockCurrentObject();
    i32 count = 0;
    if (c && g_charMgr) {
        reach.ownRadius = c->hitRadius;
        walkReachable([&](CCharacter& t) { count += reach.reaches(*c, t) ? 1 : 0; });
    }
    pushNumber(L, count);
    return 1;
}

int VwCharacterSetKillFlag(lua_State* L) noexcept
{
    const i32 range = argInt(L, 1);
    const i32 type = argInt(L, 2);
    const i32 number = argInt(L, 3);
    const i32 key = argInt(L, 4);
    lua_settop(L, 0);
    const CharacterRef c = lockCurrentObject();
    if (!c || !g_charMgr || type < 0 || type >= CCharacterMgr::kTypeCount)
        return 0;
    // -1 marks at any distance; a number of 0 is the number 0, not "all".
    walkByKey(g_charMgr->characters[size_t(type)], [&](const CharacterRef& t) {
        const f32 dx = c->x - t->x, dy = c->y - t->y;
        if (t->resourceId == number && (range == -1 || f32(range) > f32(std::sqrt(double(dx * dx + dy * dy)))))
            t->setVariable(key, 1);
        return true;
    });
    return 0;
}

int VwCharacterIsHitContactRange(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CharacterRef c = lockCurrentObject();
    // Touching a circular region also kills the player.
    pushFlag(L, c && g_charMgr && g_charMgr->isHitContactRange(c));
    return 1;
}

int VwCharacterCheckContainToGimmick(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const CharacterRef c = lockCurrentObject();
    pushFlag(L, c && g_charMgr && g_charMgr->checkContainToGimmick(c));
    return 1;
}

// The target is marked even without a current object; only a current
// object becomes the trigger, and closes the check icon over a target that
// takes part in the interaction pass when `closesIcon`.
int boot(lua_State* L, CharacterType type, bool closesIcon)
{
    const i32 id = argInt(L, 1);
    lua_settop(L, 0);
    const CharacterRef target = findCharacter(type, id);
    if (!target)
        return 0;
    target->booted = 1;
    const CharacterRef c = lockCurrentObject();
    if (!c)
        return 0;
    if (g_scriptMgr)
        g_scriptMgr->resetBootObject(c);
    c->booting = 1;
    if (closesIcon && target->checkIconTarget > 0 && g_charMgr && g_charMgr->interactionIcon)
        g_charMgr->interactionIcon->closeRequest = 1;
    return 0;
}

int VwCharacterBootGimmick(lua_State* L) noexcept { return boot(L, VW_CHARACTER_TYPE_GIMMICK, true); }
int VwCharacterBootItem(lua_State* L) noexcept { return boot(L, VW_CHARACTER_TYPE_ITEM, false); }
int VwCharacterBootItemIcon(lua_State* L) noexcept { return boot(L, VW_CHARACTER_TYPE_ITEMICON, true); }

int VwCharacterSetThrowed(lua_State* L) noexcept
{
    const bool set = argFlagAboveZero(L, 1);
    lua_settop(L, 0);
    if (const CharacterRef c = lockCurrentObject())
        c->throwed = set ? 1 : 0;
    return 0;
}

int VwCharacterHide(lua_State* L) noexcept
{
    const bool set = argFlagAboveZero(L, 1);
    lua_settop(L, 0);
    if (const CharacterRef c = lockCurrentObject())
        c->hidden = set ? 1 : 0;
    return 0;
}

constexpr ScriptFunctionEntry kCharacterKillFunctions[] = {
    {"VwCharacterKillPlayer", &VwCharacterKillPlayer},
    {"VwCharacterKillPlayerOffset", &VwCharacterKillPlayerOffset},
    {"VwCharacterActRangePlayer", &VwCharacterActRangePlayer},
    {"VwCharacterSetKillFlag", &VwCharacterSetKillFlag},
    {"VwCharacterIsHitContactRange", &VwCharacterIsHitContactRange},
    {"VwCharactererRangePlayer", &VwCharactererRangePlayer},
    {"VwCharacterCheckContainToGimmick", &VwCharacterCheckContainToGimmick},
    {"VwCharacterBootGimmick", &VwCharacterBootGimmick},
    {"VwCharacterBootItem", &VwCharacterBootItem},
    {"VwCharacterBootItemIcon", &VwCharacterBootItemIcon},
    {"VwCharacterSetThrowed", &VwCharacterSetThrowed},
    {"VwCharacterHide", &VwCharacterHide},
};

} // namespace

ScriptFunctionTable characterKillFunctions() { return kCharacterKillFunctions; }
