// What the character manager's interaction and heartbeat passes do when they
// next run: which objects can show the check icon, a fixed icon, a forced
// heartbeat and its sound; and the two look tests between the main player
// and the current object, answered at once.
#include "script_api/CharacterCheckIconFunctions.h"

#include "framework/Data/DirectionCodes.h"
#include "script_api/CharacterKeyArgs.h"
#include "script_api/ScriptArgs.h"
#include "world/Character/CCharacter.h"
#include "world/CharacterMgr/CCharacterMgr.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr f32 kDegreesPerRadian = 180.0f / 3.14159265f;

// The looker faces the target within `threshold` degrees. Bearings count
// from straight below through the left, as direction angles do; a looker
// whose code names no direction faces -1.
bool faces(const CCharacter& looker, const CCharacter& target, i32 threshold)
{
    const f32 facing = getDirAngle(looker.direction);
    const f32 radians = std::atan2(looker.x - target.x, target.y - looker.y);
    i64 bearing = truncToI32(f64(radians * kDegreesPerRadian));
    if (bearing < 0)
        bearing = 360 - (-bearing % 360);
    i64 d = truncToI32(std::fabs(f64(facing) - f64(bearing)));
    if (d > 180)
        d = 360 - d;
    return d < i64(threshold);
}

// The first doll on the map by id, which enemies look at instead of the player.
std::shared_ptr<CCharacter> firstDoll()
{
    if (!g_charMgr)
        return nullptr;
    for (const auto& [id, item] : g_charMgr->characters[VW_CHARACTER_TYPE_ITEM])
        if (item->resourceId == CCharacterMgr::kItemDoll)
            return item;
    return nullptr;
}

int VwCharacterSetCheckIconTarget(lua_State* L) noexcept
{
    const i32 value = argInt(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->checkIconTarget = value;
    return 0;
}

int VwCharacterSetCheckIconUse(lua_State* L) noexcept
{
    const bool use = argFlagAboveZero(L, 1);
    lua_settop(L, 0);
    if (g_charMgr)
        g_charMgr->checkIconUse = use ? 1 : 0;
    return 0;
}

int VwCharacterSetCheckIconFix(lua_State* L) noexcept
{
    const i32 kind = argInt(L, 1);
    lua_settop(L, 0);
    if (g_charMgr)
        g_charMgr->checkIconFix = kind;
    return 0;
}

int VwCharacterSetCheckIconFixType(lua_State* L) noexcept
{
    // Stored as given: the icon shows the check icon for a type it lacks.
    const i32 type = argInt(L, 1);
    lua_settop(L, 0);
    if (g_charMgr)
        g_charMgr->checkIconFixType = type;
    return 0;
}

void fixHeartBeat(i32 level, i32 direction, i32 frames)
{
    if (!g_charMgr)
        return;
    g_charMgr->heartBeatFixLevel = level;
    g_charMgr->heartBeatFixDirection = direction;
    g_charMgr->heartBeatFixFrames = frames;
}

int VwCharacterSetHeartBeatFix(lua_State* L) noexcept
{
    const i32 level = argInt(L, 1);
    const i32 direction = argInt(L, 2);
    // Heartbeat passes, one per game frame: not scaled from script frames.
    const i32 frames = argInt(L, 3);
    lua_settop(L, 0);
    fixHeartBeat(level, direction, frames);
    return 0;
}

int VwCharacterResetHeartBeatFix(lua_State* L) noexcept
{
    lua_settop(L, 0);
    fixHeartBeat(0, 0, 0);
    return 0;
}

int VwCharacterGetHeartBeatLevel(lua_State* L) noexcept
{
    lua_settop(L, 0);
    pushNumber(L, g_charMgr ? g_charMgr->heartBeatLevel : -1);
    return 1;
}

int VwCharacterSetHeartBeatSeFlag(lua_State* L) noexcept
{
    // The number itself, before any truncation: 0.5 sets it.
    const bool on = argNumber(L, 1) != 0.0;
    lua_settop(L, 0);
    if (g_charMgr)
        g_charMgr->heartBeatSeFlag = on ? 1 : 0;
    return 0;
}

int VwCharacterSetHeartBeatFlag(lua_State* L) noexcept
{
    const bool on = argFloat(L, 1) > 0.0f;
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->heartBeatFlag = on ? 1 : 0;
    return 0;
}

int VwCharacterIsPlayerLook(lua_State* L) noexcept
{
    const i32 threshold = argInt(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    const std::shared_ptr<CCharacter> player = lockMainPlayer();
    pushFlag(L, c && player && faces(*player, *c, threshold));
    return 1;
}

int VwCharacterIsPlayerLooked(lua_State* L) noexcept
{
    const i32 threshold = argInt(L, 1);
    // Read again unconverted: any threshold above 0 lets a doll draw the look.
    const bool dollsCount = argFloat(L, 1) > 0.0f;
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    std::shared_ptr<CCharacter> target = lockMainPlayer();
    if (c && target && dollsCount)
        if (std::shared_ptr<CCharacter> doll = firstDoll())
            target = std::move(doll);
    pushFlag(L, c && target && faces(*c, *target, threshold));
    return 1;
}

constexpr ScriptFunctionEntry kCharacterCheckIconFunctions[] = {
    {"VwCharacterSetCheckIconTarget", &VwCharacterSetCheckIconTarget},
    {"VwCharacterSetCheckIconUse", &VwCharacterSetCheckIconUse},
    {"VwCharacterSetCheckIconFix", &VwCharacterSetCheckIconFix},
    {"VwCharacterSetCheckIconFixType", &VwCharacterSetCheckIconFixType},
    {"VwCharacterSetHeartBeatFix", &VwCharacterSetHeartBeatFix},
    {"VwCharacterResetHeartBeatFix", &VwCharacterResetHeartBeatFix},
    {"VwCharacterGetHeartBeatLevel", &VwCharacterGetHeartBeatLevel},
    {"VwCharacterSetHeartBeatSeFlag", &VwCharacterSetHeartBeatSeFlag},
    {"VwCharacterSetHeartBeatFlag", &VwCharacterSetHeartBeatFlag},
    {"VwCharacterIsPlayerLook", &VwCharacterIsPlayerLook},
    {"VwCharacterIsPlayerLooked", &VwCharacterIsPlayerLooked},
};

} // namespace

ScriptFunctionTable characterCheckIconFunctions() { return kCharacterCheckIconFunctions; }
