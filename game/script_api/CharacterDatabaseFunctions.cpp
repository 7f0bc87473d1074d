// What the character tables say about a kind of character: its speeds, its
// hit radius, the items it reacts to, and the sight and reaction ranges of
// its discover record, copied onto the live character where scripts ask.
// Records are read in place, field by field.
#include "script_api/CharacterDatabaseFunctions.h"

#include "framework/Data/CDiscoverDataBase.h"
#include "script_api/ScriptArgs.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/MapBytes.h"

#include <iterator>

namespace {

// CharacterDataBase record fields.
constexpr u32 kSpeedWords[] = {16, 24, 32};
constexpr u32 kHitRadius = 40;
constexpr u32 kDiscoverId = 48;
constexpr u32 kReactionItems = 128;
constexpr u32 kOtherItems = 168;
constexpr u32 kItemSlots = 8;

const u8* characterRecord(i32 number) { return g_charMgr ? g_charMgr->findCharacterRecord(number) : nullptr; }

const u8* discoverRecord(i32 id)
{
    return g_charMgr && g_charMgr->discoverDB ? g_charMgr->discoverDB->findRecord(u32(id)) : nullptr;
}

// An angle in degrees as the sight tests compare it with a dot product.
f32 coneOf(f32 degrees) { return (180.0f - degrees) / 180.0f; }

// Appends the filled slots of a group; answers how many.
i32 appendItems(CCharacter& c, const u8* record, u32 first)
{
    i32 added = 0;
    for (u32 i = 0; i < kItemSlots; ++i) {
        const i32 item = mapbytes::i32At(record, first + 4 * i);
        if (item != 0) {
            c.reactionItems.push_back(item);
            ++added;
        }
    }
    return added;
}

void copySight(CCharacter& c, const u8* d)
{
    c.discoverLightFlag = mapbytes::i32At(d, 4);
    c.discoverNearRange = mapbytes::f32At(d, 8);
    c.discoverViewCone = coneOf(mapbytes::f32At(d, 12));
    c.discoverViewRange = mapbytes::f32At(d, 16);
    c.chaseLoseRange = mapbytes::f32At(d, 20);
    c.chaseViewCone = coneOf(mapbytes::f32At(d, 24));
    c.chaseViewRange = mapbytes::f32At(d, 28);
    c.lostFrameLimit = mapbytes::i32At(d, 32);
    c.reactionNearRange = mapbytes::f32At(d, 36);
    c.reactionViewCone = coneOf(mapbytes::f32At(d, 40));
    c.reactionViewRange = mapbytes::f32At(d, 44);
}

int VwCharacterSetItem(lua_State* L) noexcept
{
    const i32 item = argInt(L, 1);
    const i32 value = argInt(L, 2);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject()) {
        c->itemNo = item;
        c->itemNum = value;
    }
    return 0;
}

int VwCharacterGetItem(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushNumber(L, c ? c->itemNo : -1);
    pushNumber(L, c ? c->itemNum : 0);
    return 2;
}

int VwCharacterSetDatabaseParam(lua_State* L) noexcept
{
    const i32 number = argInt(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    const u8* record = c ? characterRecord(number) : nullptr;
    if (!record)
        return 0;
    c->hitRadius = mapbytes::f32At(record, kHitRadius);
    // Scripts call this again on the same character: the list grows on every
    // call, and the group count speaks of the last one.
    c->reactionItemCount = appendItems(*c, record, kReactionItems);
    appendItems(*c, record, kOtherItems);
    const i32 discover = mapbytes::i32At(record, kDiscoverId);
    if (discover <= 0)
        return 0;
    if (const u8* d = discoverRecord(discover))
        copySight(*c, d);
    return 0;
}

int VwCharacterGetSpeedData(lua_State* L) noexcept
{
    i32 number = argInt(L, 1);
    const i32 type = argInt(L, 2);
    lua_settop(L, 0);
    f32 speed = 0.0f;
    bool known = true;
    if (number == -1) {
        // -1 is the current character's own record.
        const std::shared_ptr<CCharacter> self = lockCurrentObject();
        known = self != nullptr;
        number = self ? self->resourceId : 0;
    }
    const u8* record = known ? characterRecord(number) : nullptr;
    if (record && type >= 0 && type < i32(std::size(kSpeedWords)))
        speed = mapbytes::f32At(record, kSpeedWords[type]);
    pushNumber(L, speed);
    return 1;
}

int VwCharacterSetHitRadius(lua_State* L) noexcept
{
    const f32 radius = argFloat(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->hitRadius = radius;
    return 0;
}

int VwCharacterGetHitRadius(lua_State* L) noexcept
{
    lua_settop(L, 0);
    // The table's radius, not the live one a script may have changed.
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    const u8* record = c ? characterRecord(c->resourceId) : nullptr;
    pushNumber(L, record ? mapbytes::f32At(record, kHitRadius) : 0.0f);
    return 1;
}

constexpr ScriptFunctionEntry kCharacterDatabaseFunctions[] = {
    {"VwCharacterSetItem", &VwCharacterSetItem},
    {"VwCharacterGetItem", &VwCharacterGetItem},
    {"VwCharacterSetDatabaseParam", &VwCharacterSetDatabaseParam},
    {"VwCharacterGetSpeedData", &VwCharacterGetSpeedData},
    {"VwCharacterSetHitRadius", &VwCharacterSetHitRadius},
    // The data's scripts call the radius setter by this run-together name too.
    {"VwCharacterSetHitRadiuVwCharacterGetAITypes", &VwCharacterSetHitRadius},
    {"VwCharacterGetHitRadius", &VwCharacterGetHitRadius},
};

} // namespace

ScriptFunctionTable characterDatabaseFunctions() { return kCharacterDatabaseFunctions; }
