// Sound for scripts, on the game sound manager, which plays, mixes and fades.
// These convert the script's arguments, hold back new sound effects while
// the mute flag is set, and turn script frames into game frames for the
// fades that count them so.
#include "script_api/SoundFunctions.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "framework/Sound/CGameSoundMgr.h"
#include "framework/Sound/SoundCharacter.h"
#include "framework/Sound/StereoLevels.h"
#include "script_api/ScriptArgs.h"
#include "script_api/SoundMute.h"

#include <cmath>
#include <string>

namespace {

// The script's variant is added to this: variant 0 plays sound 426, variant 3 plays 429.
constexpr i32 kDragSoundBase = 426;
// These 9 characters count toward kMusicPathLimit, which leaves 246 for the name the script gives.
constexpr const char* kGameFolder = "gamedata/";
// The longest music path, as the fixed buffer it was formatted into held it.
constexpr size_t kMusicPathLimit = 255;

// The sound manager, unless sound effects are muted.
CGameSoundMgr* effectsMgr() { return soundEffectsMuted() ? nullptr : g_gameSoundMgr; }

// Logs under the script function's name; `why` holds only the cause, and the consequence is added
// here.
void logRefusedMusic(const std::string& why)
{
    jn::base::print(2, __FILE__, __LINE__, "VwSoundReadyMusic", why + "; no music readied", true);
}

// The pattern of the functions below: read the arguments, clear the Lua stack, call the manager,
// push any results. The return value tells Lua how many results were pushed.
int VwSoundPlay(lua_State* L) noexcept
{
    const i32 soundId = argInt(L, 1);
    const i32 volume = argInt(L, 2);
    // The arguments must be read before this, since it empties the stack they lie on.
    lua_settop(L, 0);
    // While muted, or without a manager, the call does nothing and the script gets no error.
    if (CGameSoundMgr* mgr = effectsMgr())
        mgr->playSe(soundId, volume);
    return 0;
}

int VwSoundPlayDragSe(lua_State* L) noexcept
{
    const i32 variant = argInt(L, 1);
    const i32 volume = argInt(L, 2);
    lua_settop(L, 0);
    // Added in 64 bits, because a variant near the top of the 32-bit range would overflow a signed
    // sum; fitI32 then makes the sound number of it.
    if (CGameSoundMgr* mgr = effectsMgr())
        mgr->playSe(fitI32(i64(kDragSoundBase) + variant), volume);
    return 0;
}

int VwSoundPlay3dSeFromPosition(lua_State* L) noexcept
{
    const i32 soundId = argInt(L, 1);
    const i32 volume = argInt(L, 2);
    // Scripts give x and y only; z is fixed at 0, so the attenuation follows as argument 5.
    const f32 position[3] = {argFloat(L, 3), argFloat(L, 4), 0.0f};
    const i32 attenuation = argInt(L, 5);
    lua_settop(L, 0);
    if (CGameSoundMgr* mgr = effectsMgr())
        mgr->play3dSeFromPosition(soundId, volume, 0, 0, position, attenuation);
    return 0;
}

int VwSoundPlay3dSeFromCharacter(lua_State* L) noexcept
{
    const i32 soundId = argInt(L, 1);
    const i32 volume = argInt(L, 2);
    const i32 attenuation = argInt(L, 3);
    lua_settop(L, 0);
    CGameSoundMgr* mgr = effectsMgr();
    // Holding the shared pointer keeps the character alive until the manager call has returned.
    const std::shared_ptr<CCharacter> object = lockCurrentObject();
    if (mgr && object)
        mgr->play3dSeFromCharacter(soundId, volume, 0, 0, object, attenuation);
    return 0;
}

// The first playing positional one-shot of `soundId` strictly nearer than
// `radius` to the current object on the map plane; sounds whose position is
// gone are passed over.
bool findNear3dSe(i32 soundId, f32 radius, f32* foundX, f32* foundY)
{
    const std::shared_ptr<CCharacter> object = lockCurrentObject();
    f32 ox = 0.0f, oy = 0.0f, oz = 0.0f;
    // Asks for the manager itself and not effectsMgr(), so sounds that were already playing are
    // still found while new ones are muted.
    if (!g_gameSoundMgr || !object || !characterPosition(*object, &ox, &oy, &oz))
        return false;
    for (const std::shared_ptr<CSound3dSource>& source : g_gameSoundMgr->sources3d) {
        f32 x = 0.0f, y = 0.0f, z = 0.0f;
        // An empty entry is tested first, as the later tests go through the pointer; a sound of
        // another number is dropped before its position is asked for.
        if (!source || source->soundId != soundId || !source->getPosition(&x, &y, &z))
            continue;
        const f32 dx = x - ox;
        const f32 dy = y - oy;
        // Squared lengths are compared, which needs no square root. With radius 5, a sound 3
        // across and 4 down gives 25 < 25 and is not found.
        if (dx * dx + dy * dy < radius * radius) {
            *foundX = x;
            *foundY = y;
            // Ends at the first match in list order, which need not be the nearest one.
            return true;
        }
    }
    return false;
}

// Uses the same search as VwSoundGetPlaying3dSePosition, so both agree on what counts as near; the
// position is dropped here.
int VwSoundIsPlaying3dSe(lua_State* L) noexcept
{
    const i32 soundId = argInt(L, 1);
    const f32 radius = argFloat(L, 2);
    lua_settop(L, 0);
    f32 x = 0.0f, y = 0.0f;
    pushFlag(L, findNear3dSe(soundId, radius, &x, &y));
    return 1;
}

// Pushes three results in either case: the flag, x and y. Without a match the position is (0, 0),
// which could also be a real one, so the script has to go by the flag.
int VwSoundGetPlaying3dSePosition(lua_State* L) noexcept
{
    const i32 soundId = argInt(L, 1);
    const f32 radius = argFloat(L, 2);
    lua_settop(L, 0);
    f32 x = 0.0f, y = 0.0f;
    const bool found = findNear3dSe(soundId, radius, &x, &y);
    pushFlag(L, found);
    pushNumber(L, found ? x : 0.0f);
    pushNumber(L, found ? y : 0.0f);
    return 3;
}

int VwSoundPlayLoopSe(lua_State* L) noexcept
{
    const i32 soundId = argInt(L, 1);
    const i32 volume = argInt(L, 2);
    lua_settop(L, 0);
    CGameSoundMgr* mgr = effectsMgr();
    // A muted or missing manager gives -1 in place of the manager's result. The mute flag is
    // looked at only on this start, so setting it later does not end the loop through this
    // function.
    pushNumber(L, mgr ? mgr->playLoopSe(soundId, volume) : -1);
    return 1;
}

// How far a positional loop carries: the inverse-square fall-off reaches
// trunc(sqrt(volume) x 8) pixels, the others the volume itself.
i32 audibleRange(i32 volume, i32 attenuation)
{
    if (attenuation != SoundAttenuation_InverseSquare)
        return volume;
    // Volume 100 carries 10 x 8 = 80 pixels; volume 50 gives about 56.57, cut to 56. With another
    // attenuation, volume 50 carries 50.
    return truncToI32(double(std::sqrt(f32(volume)) * 8.0f));
}

int VwSoundSetLoop3dSeFromPosition(lua_State* L) noexcept
{
    const i32 soundId = argInt(L, 1);
    const i32 volume = argInt(L, 2);
    const f32 position[3] = {argFloat(L, 3), argFloat(L, 4), 0.0f};
    const i32 attenuation = argInt(L, 5);
    lua_settop(L, 0);
    CGameSoundMgr* mgr = effectsMgr();
    // The script passes no range of its own: it follows from volume and attenuation. While muted
    // the manager is not reached and the script gets -1.
    pushNumber(L, mgr ? mgr->setLoop3dSeFromPosition(soundId, volume, audibleRange(volume, attenuation), 0, position,
                                                     attenuation)
                      : -1);
    return 1;
}

// Goes to the manager past the mute check, so a loop started before the flag was set can still be
// stopped. The loop fades below do the same.
int VwSoundKillLoopSe(lua_State* L) noexcept
{
    const i32 handle = argInt(L, 1);
    lua_settop(L, 0);
    if (g_gameSoundMgr)
        g_gameSoundMgr->killLoopSe(handle);
    return 0;
}

int VwSoundFadeOutLoopSe(lua_State* L) noexcept
{
    const i32 handle = argInt(L, 1);
    // Converted here because the manager counts this fade in game frames.
    const i32 frames = scriptFrames(argInt(L, 2));
    lua_settop(L, 0);
    if (g_gameSoundMgr)
        g_gameSoundMgr->fadeOutLoopSe(handle, frames);
    return 0;
}

// Takes no handle, so the frame count is the first argument.
int VwSoundFadeOutAllLoopSe(lua_State* L) noexcept
{
    const i32 frames = scriptFrames(argInt(L, 1));
    lua_settop(L, 0);
    if (g_gameSoundMgr)
        g_gameSoundMgr->fadeOutAllLoopSe(frames);
    return 0;
}

// The volume to fade to comes second and the frames third, while VwSoundFadeOutLoopSe has its
// frames second.
int VwSoundFadeLoopSe(lua_State* L) noexcept
{
    const i32 handle = argInt(L, 1);
    const i32 volume = argInt(L, 2);
    const i32 frames = scriptFrames(argInt(L, 3));
    lua_settop(L, 0);
    if (g_gameSoundMgr)
        g_gameSoundMgr->fadeLoopSe(handle, volume, frames);
    return 0;
}

// Not held back by the mute flag, unlike the other functions here that start a sound effect.
int VwSoundPlayEnvironmentalSe(lua_State* L) noexcept
{
    const i32 soundId = argInt(L, 1);
    const i32 volume = argInt(L, 2);
    const i32 frames = argInt(L, 3); // game frames already
    lua_settop(L, 0);
    if (g_gameSoundMgr)
        g_gameSoundMgr->playEnvironmentalSe(soundId, volume, frames);
    return 0;
}

// Has to come before VwSoundPlayMusic, which takes a volume and a loop setting but no name. Both
// refusals below return before the manager is called.
int VwSoundReadyMusic(lua_State* L) noexcept
{
    // Held in a string of its own, so the name outlives the clearing of the Lua stack.
    const std::optional<std::string> text = argText(L, 1);
    lua_settop(L, 0);
    if (!text) {
        logRefusedMusic("no music file name given");
        return 0;
    }
    // The name ends at its first zero byte, as the path was formatted.
    const std::string path = kGameFolder + std::string(text->c_str());
    // The folder is included in the length: a name of 246 characters makes 255 and passes, one of
    // 247 is refused.
    if (path.size() > kMusicPathLimit) {
        // A cut path could name another file: refused whole.
        logRefusedMusic("music path of " + std::to_string(path.size()) + " characters");
        return 0;
    }
    // The manager refuses names that would leave the game folder.
    if (g_gameSoundMgr)
        g_gameSoundMgr->readyMusic(path.c_str());
    return 0;
}

int VwSoundPlayMusic(lua_State* L) noexcept
{
    const i32 volume = argInt(L, 1);
    const i32 loop = argInt(L, 2);
    lua_settop(L, 0);
    // Without readied music the manager starts nothing.
    if (g_gameSoundMgr)
        g_gameSoundMgr->playMusic(volume, loop);
    return 0;
}

int VwSoundFadeMusic(lua_State* L) noexcept
{
    const i32 volume = argInt(L, 1);
    const i32 frames = scriptFrames(argInt(L, 2));
    lua_settop(L, 0);
    if (g_gameSoundMgr)
        g_gameSoundMgr->fadeMusic(volume, frames);
    return 0;
}

// Afterwards VwSoundIsPlayingMusic reports false, as the music record it looks at ends with the
// kill.
int VwSoundKillMusic(lua_State* L) noexcept
{
    lua_settop(L, 0);
    if (g_gameSoundMgr)
        g_gameSoundMgr->killMusic();
    return 0;
}

// Music that is readied but not yet started does not count, and without a manager the answer is
// false.
int VwSoundIsPlayingMusic(lua_State* L) noexcept
{
    lua_settop(L, 0);
    // The music record lasts from a start until the music is killed.
    pushFlag(L, g_gameSoundMgr && g_gameSoundMgr->musicChannel);
    return 1;
}

// The script gives the factor first and the frames second; the manager takes them the other way
// round. The factor is a float, unlike the whole-number volume of VwSoundFadeMusic.
int VwSoundFadeBgmVolume(lua_State* L) noexcept
{
    const f32 factor = argFloat(L, 1);
    const i32 frames = scriptFrames(argInt(L, 2));
    lua_settop(L, 0);
    if (g_gameSoundMgr)
        g_gameSoundMgr->fadeBgmVolume(frames, factor);
    return 0;
}

// The functions are local to this file, so scripts reach them only through this table: a new one
// needs an entry here, under the name scripts call.
constexpr ScriptFunctionEntry kSoundFunctions[] = {
    {"VwSoundPlay", &VwSoundPlay},
    {"VwSoundPlayDragSe", &VwSoundPlayDragSe},
    {"VwSoundPlay3dSeFromPosition", &VwSoundPlay3dSeFromPosition},
    {"VwSoundPlay3dSeFromCharacter", &VwSoundPlay3dSeFromCharacter},
    {"VwSoundIsPlaying3dSe", &VwSoundIsPlaying3dSe},
    {"VwSoundGetPlaying3dSePosition", &VwSoundGetPlaying3dSePosition},
    {"VwSoundPlayLoopSe", &VwSoundPlayLoopSe},
    {"VwSoundSetLoop3dSeFromPosition", &VwSoundSetLoop3dSeFromPosition},
    {"VwSoundKillLoopSe", &VwSoundKillLoopSe},
    {"VwSoundFadeOutLoopSe", &VwSoundFadeOutLoopSe},
    {"VwSoundFadeOutAllLoopSe", &VwSoundFadeOutAllLoopSe},
    {"VwSoundFadeLoopSe", &VwSoundFadeLoopSe},
    {"VwSoundPlayEnvironmentalSe", &VwSoundPlayEnvironmentalSe},
    {"VwSoundReadyMusic", &VwSoundReadyMusic},
    {"VwSoundPlayMusic", &VwSoundPlayMusic},
    {"VwSoundFadeMusic", &VwSoundFadeMusic},
    {"VwSoundKillMusic", &VwSoundKillMusic},
    {"VwSoundIsPlayingMusic", &VwSoundIsPlayingMusic},
    {"VwSoundFadeBgmVolume", &VwSoundFadeBgmVolume},
};

} // namespace

// The array has static storage, so it lasts for the whole run of the program.
ScriptFunctionTable soundFunctions() { return kSoundFunctions; }
