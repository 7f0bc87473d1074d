// The current object's looks: its character number and animation file, the
// file's loading in steps a script can wait on, the direction it faces and
// the animation its instance plays. The character's own operations do the
// work; the instance functions do nothing (or push their defaults) until
// the character has an instance.
#include "script_api/CharacterLoadingFunctions.h"

#include "framework/Data/DirectionCodes.h"
#include "framework/ResourceFiles/CCharaAnimFile.h"
#include "script_api/CharacterKeyArgs.h"
#include "script_api/ScriptArgs.h"
#include "world/CharacterMgr/CCharacterMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// The direction of a vector as the script functions snap it: sectors that
// start 27.5 degrees before each direction, unlike vectorToDir's centred ones.
i32 snappedDirection(f32 x, f32 y)
{
    const f32 angle = snapDirAngle(f32(std::atan2(double(-x), double(y))));
    for (i32 code : {2, 1, 4, 7, 8, 9, 6, 3})
        if (getDirAngle(code) == angle)
            return code;
    return 2;
}

int VwCharacterSet(lua_State* L) noexcept
{
    lua_settop(L, 0);
    // Takes a file that is already resident; it never requests one.
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->set();
    return 0;
}

int VwCharacterChangePlayerResourceId(lua_State* L) noexcept
{
    const i32 no = argInt(L, 1);
    lua_settop(L, 0);
    // Only the number: script, file and state stay as they are.
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->resourceId = no;
    return 0;
}

int VwCharacterSetPlayerGroupTexId(lua_State* L) noexcept
{
    const i32 no = argInt(L, 1);
    lua_settop(L, 0);
    // Only the player's shared sprite set has costumes by number.
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (!c || c->animeId != CCharacter::kPlayerSpriteSet)
        return 0;
    c->resourceId = no;
    c->applyCostume();
    return 0;
}

int VwCharacterChangeResourceId(lua_State* L) noexcept
{
    const i32 no = argInt(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (!c)
        return 0;
    // A changed number resets the character. Called from the character's own
    // script, the running coroutine is let go rather than resumed from inside
    // itself: it ends once the resume it runs in returns (its Exit reads 1).
    c->setResourceId(no);
    c->runScript();
    // Leaves the last character it ran as the current object.
    if (g_charMgr)
        g_charMgr->runInitScripts();
    return 0;
}

int VwCharacterLoadStart(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->loadStart();
    return 0;
}

int VwCharacterLoadNext(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushFlag(L, c && c->animFile && c->animFile->loaded);
    return 1;
}

int VwCharacterLoadLast(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (!c || !c->animFile || !c->animFile->loaded)
        return 0;
    // The object is named by the animation file number when there is one.
    char name[16];
    std::snprintf(name, sizeof name, "%d", c->animeId > 0 ? c->animeId : c->resourceId);
    c->loadLast(name);
    return 0;
}

int VwCharacterSetAnimeId(lua_State* L) noexcept
{
    const i32 n = argInt(L, 1);
    lua_settop(L, 0);
    // Takes effect at the next load.
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->animeId = n;
    return 0;
}

int VwCharacterSetDirection(lua_State* L) noexcept
{
    const i32 direction = argInt(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (!c)
        return 0;
    c->setDirection(direction);
    // A player's light turns to where the character's own rules left it
    // facing (-1 for a code without a direction).
    if (c->type == VW_CHARACTER_TYPE_PLAYER && c->ghostLight)
        c->ghostLight->targetAngle = truncToI32(getDirAngle(c->direction));
    return 0;
}

int VwCharacterSetDirectionToTarget(lua_State* L) noexcept
{
    const std::shared_ptr<CCharacter> target = argCharacter(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (c && target)
        c->setDirection(vectorToDir(target->x - c->x, target->y - c->y));
    return 0;
}

int VwCharacterSetDirectionByVector(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1);
    const f32 y = argFloat(L, 2);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->setDirection(snappedDirection(x, y));
    return 0;
}

int VwCharacterGetDirectionByVector(lua_State* L) noexcept
{
    const f32 x = argFloat(L, 1);
    const f32 y = argFloat(L, 2);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushNumber(L, c ? snappedDirection(x, y) : -1);
    return 1;
}

int VwCharacterSetAutoDirection(lua_State* L) noexcept
{
    const bool set = argFlagAboveZero(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->autoDirection = set ? 1 : 0;
    return 0;
}

int VwCharacterSetAnimation(lua_State* L) noexcept
{
    const i32 animation = argInt(L, 1);
    lua_settop(L, 0);
    // Always from frame 0 when the number changes, whatever frame keeping says.
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->setAnimation(animation, false);
    return 0;
}

int VwCharacterGetAnimation(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushNumber(L, c ? c->animation : 0);
    return 1;
}

int VwCharacterGetPlayerAnimation(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> player = lockMainPlayer();
    pushNumber(L, player ? player->animation : 0);
    return 1;
}

int VwCharacterGetAnmId(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushNumber(L, c ? c->animeId : -1);
    return 1;
}

int VwCharacterSetAnimationSpeed(lua_State* L) noexcept
{
    const i32 percent = argInt(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (c && c->pixie)
        c->pixie->speed = std::max(0.0f, f32(percent) / 100.0f);
    return 0;
}

int VwCharacterSetAnimationFrame(lua_State* L) noexcept
{
    const i32 frame = argInt(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (c && c->pixie)
        c->pixie->setFrame(u32(std::max(0, frame)));
    return 0;
}

int VwCharacterGetAnimationFrame(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushNumber(L, c && c->pixie ? truncToI32(c->pixie->frame) : 0);
    return 1;
}

int VwCharacterSetAnimationSkip(lua_State* L) noexcept
{
    lua_settop(L, 0);
    // The instance plays through its next stop key frame and clears this there.
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (c && c->pixie)
        c->pixie->continueOnce = 1;
    return 0;
}

int VwCharacterIsAnimationEnd(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushFlag(L, c && c->pixie && c->pixie->stopped);
    return 1;
}

int VwCharacterSetAnimationFramePreserve(lua_State* L) noexcept
{
    const bool set = argFlagNonZero(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->animationFramePreserve = set ? 1 : 0;
    return 0;
}

constexpr ScriptFunctionEntry kCharacterLoadingFunctions[] = {
    {"VwCharacterSet", &VwCharacterSet},
    {"VwCharacterChangePlayerResourceId", &VwCharacterChangePlayerResourceId},
    {"VwCharacterSetPlayerGroupTexId", &VwCharacterSetPlayerGroupTexId},
    {"VwCharacterChangeResourceId", &VwCharacterChangeResourceId},
    {"VwCharacterLoadStart", &VwCharacterLoadStart},
    {"VwCharacterLoadNext", &VwCharacterLoadNext},
    {"VwCharacterLoadLast", &VwCharacterLoadLast},
    {"VwCharacterSetAnimeId", &VwCharacterSetAnimeId},
    {"VwCharacterSetDirection", &VwCharacterSetDirection},
    {"VwCharacterSetDirectionToTarget", &VwCharacterSetDirectionToTarget},
    {"VwCharacterSetDirectionByVector", &VwCharacterSetDirectionByVector},
    {"VwCharacterGetDirectionByVector", &VwCharacterGetDirectionByVector},
    {"VwCharacterSetAutoDirection", &VwCharacterSetAutoDirection},
    {"VwCharacterSetAnimation", &VwCharacterSetAnimation},
    {"VwCharacterGetAnimation", &VwCharacterGetAnimation},
    {"VwCharacterGetPlayerAnimation", &VwCharacterGetPlayerAnimation},
    {"VwCharacterGetAnmId", &VwCharacterGetAnmId},
    {"VwCharacterSetAnimationSpeed", &VwCharacterSetAnimationSpeed},
    {"VwCharacterSetAnimationFrame", &VwCharacterSetAnimationFrame},
    {"VwCharacterGetAnimationFrame", &VwCharacterGetAnimationFrame},
    {"VwCharacterSetAnimationSkip", &VwCharacterSetAnimationSkip},
    {"VwCharacterIsAnimationEnd", &VwCharacterIsAnimationEnd},
    {"VwCharacterSetAnimationFramePreserve", &VwCharacterSetAnimationFramePreserve},
};

} // namespace

ScriptFunctionTable characterLoadingFunctions() { return kCharacterLoadingFunctions; }
