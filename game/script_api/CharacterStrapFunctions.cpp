// Small functions on the current object: its strap, its moving mark and the
// moving characters near it, the item it reacts to and for how long, whether
// it lies near the view of the current map, which light lights it, and the
// values its draw depth and scripts keep. Each pushes its default without a
// current object.
#include "script_api/CharacterStrapFunctions.h"

#include "script_api/CharacterKeyArgs.h"
#include "script_api/ScriptArgs.h"
#include "world/CharacterMgr/CCharacterMgr.h"
#include "world/Map/CMap.h"
#include "world/Map/MapBytes.h"

#include <cmath>

namespace {

// CharacterDataBase record: reaction frames (30 per second) for items of the
// first group and for every other item.
constexpr u32 kReactionFrames[] = {164, 204};
constexpr f32 kViewWidth = 960.0f;
constexpr f32 kViewHeight = 544.0f;

bool validType(i32 type) { return type >= 0 && type < i32(CCharacterMgr::kTypeCount); }

// How far v lies outside [low, high]; 0 inside, edges included.
f32 outside(f32 v, f32 low, f32 high)
{
    if (v < low)
        return low - v;
    if (v > high)
        return v - high;
    return 0.0f;
}

int VwCharacterSetStrap(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    const i32 id = argInt(L, 2);
    lua_settop(L, 0);
    // No character of that key ties a loose strap, as a negative id does.
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->setStrap(id < 0 ? nullptr : findCharacter(type, id));
    return 0;
}

int VwCharacterResetStrap(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (!c)
        return 0;
    // An owner's strap goes at once; a character without one marks itself,
    // so straps of others tied to it let go at their next update.
    if (c->strap)
        c->strap.reset();
    else
        c->strapReset = 1;
    return 0;
}

int VwCharacterSetStrapLayerId(lua_State* L) noexcept
{
    const i32 id = argInt(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->strapLayerId = id;
    return 0;
}

int VwCharacterSetMoving(lua_State* L) noexcept
{
    const bool moving = argNumberAboveZero(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->moving = moving ? 1 : 0;
    return 0;
}

int VwCharacterIsMoving(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushFlag(L, c && c->moving != 0);
    return 1;
}

int VwCharacterGetMovingCharacter(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    const f32 radius = f32(argInt(L, 2));
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> self = lockCurrentObject();
    i32 found = -1;
    if (self && g_charMgr && validType(type)) {
        // The lowest id within the radius, the bound included.
        for (const auto& [id, c] : g_charMgr->characters[size_t(type)]) {
            if (!c || c == self || c->moving == 0)
                continue;
            const f32 dx = c->x - self->x;
            const f32 dy = c->y - self->y;
            if (std::sqrt(dx * dx + dy * dy) <= radius) {
                found = c->id;
                break;
            }
        }
    }
    pushFlag(L, found != -1);
    pushNumber(L, found);
    return 2;
}

int VwCharacterSetReactionItemFlag(lua_State* L) noexcept
{
    const bool flag = argFloat(L, 1) > 0.0f;
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->reactionItemFlag = flag ? 1 : 0;
    return 0;
}

int VwCharacterGetItemReactionState(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushFlag(L, c && c->getReactionTarget());
    return 1;
}

int VwCharacterGetReactionItemPattern(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushNumber(L, c ? c->getReactionItemPattern() : 0);
    return 1;
}

int VwCharacterGetItemReactionFlame(lua_State* L) noexcept
{
    const i32 kind = argInt(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    const u8* record = c && g_charMgr && (kind == 0 || kind == 1) ? g_charMgr->findCharacterRecord(c->resourceId)
                                                                  : nullptr;
    // The record counts 30 frames a second.
    pushNumber(L, record ? scriptFrames(mapbytes::i32At(record, kReactionFrames[kind])) : 0);
    return 1;
}

int VwCharacterGetReactionItemId(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    const std::shared_ptr<CCharacter> target = c ? c->getReactionTarget() : nullptr;
    pushNumber(L, target ? target->id : -1);
    return 1;
}

int VwCharacterGetReactionResourceItemId(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    const std::shared_ptr<CCharacter> target = c ? c->getReactionTarget() : nullptr;
    pushNumber(L, target ? target->resourceId : -1);
    return 1;
}

int VwCharacterIsInDisplay(lua_State* L) noexcept
{
    const f32 margin = f32(argInt(L, 1));
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    const std::shared_ptr<CMap> map = c ? lockCurrentMap() : nullptr;
    if (!map) {
        pushFlag(L, false);
        return 1;
    }
    // From the character's place on the ground, without its height.
    const f32 left = map->camera.scrollX;
    const f32 top = map->camera.scrollY;
    const f32 dx = outside(c->x, left, left + kViewWidth);
    const f32 dy = outside(c->y, top, top + kViewHeight);
    pushFlag(L, std::sqrt(dx * dx + dy * dy) <= margin);
    return 1;
}

int VwCharacterGetGhostLightSource(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    const std::shared_ptr<CCharacter> source = c && g_charMgr ? g_charMgr->getGhostLightSource(c) : nullptr;
    pushNumber(L, source ? i32(source->type) : -1);
    pushNumber(L, source ? source->id : -1);
    return 2;
}

int VwCharacterSetSpeedDownLevel(lua_State* L) noexcept
{
    const i32 level = argInt(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->speedDownLevel = level;
    return 0;
}

int VwCharacterGetSpeedDownLevel(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushNumber(L, c ? c->speedDownLevel : 0);
    return 1;
}

int VwCharacterGetResourceId(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushNumber(L, c ? c->resourceId : 0);
    return 1;
}

int VwCharacterIsExist(lua_State* L) noexcept
{
    const i32 type = argInt(L, 1);
    const i32 id = argInt(L, 2);
    lua_settop(L, 0);
    // Whatever its state: a registered character exists.
    pushFlag(L, validType(type) && id >= 0 && findCharacter(type, id) != nullptr);
    return 1;
}

int VwCharacterSetZOffset(lua_State* L) noexcept
{
    const f32 offset = argFloat(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->zOffset = offset;
    return 0;
}

int VwCharacterSetBelongLayer(lua_State* L) noexcept
{
    const i32 layer = argInt(L, 1);
    lua_settop(L, 0);
    // Any value is kept; the draw takes a layer past the last as the plain depth.
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->belongLayer = layer;
    return 0;
}

constexpr ScriptFunctionEntry kCharacterStrapFunctions[] = {
    {"VwCharacterSetStrap", &VwCharacterSetStrap},
    {"VwCharacterResetStrap", &VwCharacterResetStrap},
    {"VwCharacterSetStrapLayerId", &VwCharacterSetStrapLayerId},
    {"VwCharacterSetMoving", &VwCharacterSetMoving},
    {"VwCharacterIsMoving", &VwCharacterIsMoving},
    {"VwCharacterGetMovingCharacter", &VwCharacterGetMovingCharacter},
    {"VwCharacterSetReactionItemFlag", &VwCharacterSetReactionItemFlag},
    {"VwCharacterGetItemReactionState", &VwCharacterGetItemReactionState},
    {"VwCharacterGetReactionItemPattern", &VwCharacterGetReactionItemPattern},
    {"VwCharacterGetItemReactionFlame", &VwCharacterGetItemReactionFlame},
    {"VwCharacterGetReactionItemId", &VwCharacterGetReactionItemId},
    {"VwCharacterGetReactionResourceItemId", &VwCharacterGetReactionResourceItemId},
    {"VwCharacterIsInDisplay", &VwCharacterIsInDisplay},
    {"VwCharacterGetGhostLightSource", &VwCharacterGetGhostLightSource},
    {"VwCharacterSetSpeedDownLevel", &VwCharacterSetSpeedDownLevel},
    {"VwCharacterGetSpeedDownLevel", &VwCharacterGetSpeedDownLevel},
    {"VwCharacterGetResourceId", &VwCharacterGetResourceId},
    {"VwCharacterIsExist", &VwCharacterIsExist},
    {"VwCharacterSetZOffset", &VwCharacterSetZOffset},
    {"VwCharacterSetBelongLayer", &VwCharacterSetBelongLayer},
};

} // namespace

ScriptFunctionTable characterStrapFunctions() { return kCharacterStrapFunctions; }
