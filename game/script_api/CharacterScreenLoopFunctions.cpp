// The current object's placement on the screen and its own loop sound. The
// character's update applies the two placement flags; the loop's handle is
// only remembered here, so the script can fade it out later.
#include "script_api/CharacterScreenLoopFunctions.h"

#include "framework/Sound/CGameSoundMgr.h"
#include "script_api/ScriptArgs.h"
#include "world/Character/CCharacter.h"

namespace {

constexpr i32 kNoLoop = -1;

int VwCharacterSetMapScrollMode(lua_State* L) noexcept
{
    // The flag says whether the character scrolls with the map: set, it does
    // not stand pinned to the screen.
    const bool scrolls = argFlagAboveZero(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->mapScrollMode = scrolls ? 0 : 1;
    return 0;
}

int VwCharacterSetScreenMode(lua_State* L) noexcept
{
    const bool set = argFlagAboveZero(L, 1);
    lua_settop(L, 0);
    if (const std::shared_ptr<CCharacter> c = lockCurrentObject())
        c->screenMode = set ? 1 : 0;
    return 0;
}

int VwCharacterFedeLoopSeVolume(lua_State* L) noexcept
{
    // Game frames as given: this fade is not scaled from script frames.
    const i32 frames = argInt(L, 1);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    if (!c)
        return 0;
    if (c->loopSe != kNoLoop && g_gameSoundMgr)
        g_gameSoundMgr->fadeOutLoopSe(c->loopSe, frames);
    // Forgotten at once, while the fade still runs.
    c->loopSe = kNoLoop;
    return 0;
}

int VwCharacterSetLoopSe(lua_State* L) noexcept
{
    const i32 soundId = argInt(L, 1);
    const i32 volume = argInt(L, 2);
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    i32 handle = kNoLoop;
    if (c) {
        // The mute flag does not hold this loop back, and a loop recorded
        // before plays on under its own handle.
        handle = g_gameSoundMgr ? g_gameSoundMgr->playLoopSe(soundId, volume) : kNoLoop;
        c->loopSe = handle;
    }
    pushNumber(L, handle);
    return 1;
}

int VwCharacterGetLoopSe(lua_State* L) noexcept
{
    lua_settop(L, 0);
    const std::shared_ptr<CCharacter> c = lockCurrentObject();
    pushNumber(L, c ? c->loopSe : kNoLoop);
    return 1;
}

constexpr ScriptFunctionEntry kCharacterScreenLoopFunctions[] = {
    {"VwCharacterSetMapScrollMode", &VwCharacterSetMapScrollMode},
    {"VwCharacterSetScreenMode", &VwCharacterSetScreenMode},
    {"VwCharacterFedeLoopSeVolume", &VwCharacterFedeLoopSeVolume},
    {"VwCharacterSetLoopSe", &VwCharacterSetLoopSe},
    {"VwCharacterGetLoopSe", &VwCharacterGetLoopSe},
};

} // namespace

ScriptFunctionTable characterScreenLoopFunctions() { return kCharacterScreenLoopFunctions; }
