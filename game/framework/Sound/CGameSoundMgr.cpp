/*
 * Turns volume steps and per-sound volumes into channel levels and keeps track of the effects,
 * loops and music that are sounding. Sounds are looked up by id among the preloaded ones and
 * started through g_sndMgr; their players stay in source or loop records so that later calls can
 * stop, fade or re-level them. Music needs readyMusic() before playMusic(). update() then carries
 * the state forward frame by frame: the factor fade, the levels of positional sources, the start
 * and stop of positional loops, and the end of fading ones.
 */
#include "framework/Sound/CGameSoundMgr.h"

#include "Core/File/FileMgr.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Core/Pack/CMemPack.h"
#include "Sound/win/CSndMgrWin.h"
#include "framework/GameData/CGameData.h"
#include "framework/Settings/SettingsData.h"
#include "framework/Sound/SoundCharacter.h"
#include "framework/Sound/StereoLevels.h"

#include <algorithm>
#include <cmath>

using Plum::Sound::CSndPlayer;
using Plum::Sound::CSndRes;
using Plum::Sound::g_sndMgr;

CGameSoundMgr* g_gameSoundMgr = nullptr;

namespace {

// The flag that holds positional loops back from starting.
constexpr i32 kQuietPositionalLoopsFlag = 8;

// Clamping comes before the narrowing cast, so 300 becomes 255 and does not wrap to 44.
u8 clampLevel(i32 v) { return static_cast<u8>(std::clamp(v, 0, 255)); }

// Null counts as not finite, so callers need no separate null test.
bool finite3(const f32* p) { return p && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

} // namespace

CGameSoundMgr::CGameSoundMgr()
{
    // The user's volume steps live in the settings record, which settings.ini
    // fills at start-up and writes back at exit.
    SettingsData& settings = getSettingsData();
    // The manager reads and writes through these pointers, so setBgmLevel() and setSeLevel()
    // change the record itself. The record must therefore outlive the manager.
    bindVolumeSteps(&settings.BgmVolume, &settings.SeVolume);
    if (g_gameData && g_gameData->soundLevels) {
        g_gameData->soundLevels->setLevel(0, 3);
        g_gameData->soundLevels->setLevel(1, 3);
    }
}

CGameSoundMgr::~CGameSoundMgr()
{
    // Players still sounding keep going through the platform manager's references.
    musicChannel.reset();
    // The resource and the handle are let go before the buffer, because the handle was opened over
    // musicData.
    musicRes = nullptr;
    musicFile = nullptr;
    freeMusicData();
    // The raw entries are owned here. An entry sits either in loops or in fadingLoops, not in
    // both, so the two passes delete it once.
    for (auto& [handle, entry] : loops)
        delete entry;
    loops.clear();
    for (LoopSeEntry* entry : fadingLoops)
        delete entry;
    fadingLoops.clear();
    sources3d.clear();
    preloaded.clear();
    sePack = nullptr;
    releaseSoundTable();
}

// A null argument selects the manager's own step, which keeps both pointers non-null; the level
// code dereferences them unchecked.
void CGameSoundMgr::bindVolumeSteps(u8* bgmVolume, u8* seVolume)
{
    m_bgmVolume = bgmVolume ? bgmVolume : &m_ownBgmVolume;
    m_seVolume = seVolume ? seVolume : &m_ownSeVolume;
}

// ---- levels ---------------------------------------------------------------

f32 CGameSoundMgr::volumeFactor(i32 soundId) const
{
    i32 type = -1;
    // Without a table, or for an id it does not know, the user's steps have no effect and only
    // masterFactor counts.
    if (!soundTable || !soundTable->typeOf(static_cast<u32>(soundId), &type))
        return masterFactor;
    // Step 5 gives a factor of 1.0 and step 3 gives about 0.6.
    if (type == SoundType_Effect)
        return static_cast<f32>(*m_seVolume) * 0.2f * masterFactor;
    // bgmFactor enters only here, so fadeBgmVolume() also reaches loops of the music type but
    // leaves effects alone.
    if (type == SoundType_Music)
        return static_cast<f32>(*m_bgmVolume) * 0.2f * bgmFactor * masterFactor;
    return masterFactor;
}

u8 CGameSoundMgr::levelOf(i32 soundId, i32 volume) const
{
    // The product is truncated, not rounded: at step 3 with the other factors at 1, volume 101
    // gives 60.6 and so level 60.
    return clampLevel(static_cast<i32>(volumeFactor(soundId) * static_cast<f32>(volume)));
}

// Same product as the music branch of volumeFactor(), without the table lookup, as the music track
// has no sound id here.
u8 CGameSoundMgr::musicLevel(i32 volume) const
{
    return clampLevel(static_cast<i32>(
        static_cast<f32>(*m_bgmVolume) * masterFactor * bgmFactor * 0.2f * static_cast<f32>(volume)));
}

void CGameSoundMgr::applyLoopVolumes()
{
    for (auto& [handle, e] : loops) {
        // Positional loops are skipped because their levels depend on distance and are set in
        // update().
        if (e->positional || !e->channel || !e->channel->player)
            continue;
        u8 level = levelOf(e->soundId, e->volume);
        e->channel->player->setVolume(level, level);
    }
}

void CGameSoundMgr::setBgmLevel(u8 step)
{
    *m_bgmVolume = step;
    applyLoopVolumes();
    if (musicChannel && musicChannel->player) {
        // The track goes back to full volume before the new step is applied, replacing the volume
        // given to playMusic() or fadeMusic().
        musicVolume = 255;
        u8 level = musicLevel(255);
        musicChannel->player->setVolume(level, level);
    }
}

void CGameSoundMgr::setSeLevel(u8 step)
{
    *m_seVolume = step;
    // Positional sources need no call here: update() recomputes their levels with the new step.
    applyLoopVolumes();
}

void CGameSoundMgr::fadeBgmVolume(i32 frames, f32 target)
{
    // Zero frames means at once, and also keeps the division below from dividing by zero.
    if (frames == 0) {
        bgmFactor = target;
        applyLoopVolumes();
    } else {
        bgmFadeFrames = frames;
        // Going from 1.0 to 0.25 in 30 frames gives a step of -0.025, which update() adds once per
        // call.
        bgmFadeStep = (target - bgmFactor) / static_cast<f32>(frames);
    }
    if (musicChannel && musicChannel->player) {
        musicVolume = 255;
        u8 level = musicLevel(255);
        musicChannel->player->setVolume(level, level);
    }
}

// ---- effects and positional sounds -----------------------------------------

void CGameSoundMgr::playSe(i32 soundId, i32 volume, i32, i32)
{
    RefPtr<CSndRes> res = preloadedSound(soundId);
    if (!res || !g_sndMgr)
        return;
    u8 level = levelOf(soundId, volume);
    // No player is kept, so an effect started this way cannot be stopped, faded or re-levelled
    // later.
    g_sndMgr->playSoundDetached(res, level, level, 0, 0, 0, 0);
    lastSeStarted = soundId;
    ++seStartedCount;
}

bool CGameSoundMgr::listenerPosition(f32* x, f32* y) const
{
    // The listener is held weakly; once the character is gone this reports no listener. Its z is
    // read but dropped, so distances use x and y alone.
    std::shared_ptr<CCharacter> l = listener.lock();
    f32 z = 0.0f;
    return l && characterPosition(*l, x, y, &z);
}

bool CGameSoundMgr::computeStereoLevels(const CSound3dSource& source, const f32* position, i32* left,
    i32* right) const
{
    f32 lx, ly;
    if (!listenerPosition(&lx, &ly))
        return false;
    stereoLevels(position[0] - lx, position[1] - ly, source.range, source.attenuation, left, right);
    return true;
}

bool CGameSoundMgr::play3d(const std::shared_ptr<CSound3dSource>& source, i32 soundId, i32 range, i32 loopCount,
    i32 extra, const f32* position)
{
    RefPtr<CSndRes> res = preloadedSound(soundId);
    if (!res || !finite3(position) || !g_sndMgr)
        return false;
    // Range must be stored before computeStereoLevels() reads it, and update() needs the sound id
    // later for the volume factor.
    source->soundId = soundId;
    source->range = range;
    u8 a, b;
    i32 left, right;
    if (computeStereoLevels(*source, position, &left, &right)) {
        f32 factor = volumeFactor(soundId);
        a = clampLevel(static_cast<i32>(factor * static_cast<f32>(left)));
        b = clampLevel(static_cast<i32>(factor * static_cast<f32>(right)));
    } else {
        // With no listener there is no distance to work from, so both sides start at the range
        // value, capped at 255.
        a = b = clampLevel(std::min(range, 255));
    }
    RefPtr<CSndPlayer> player;
    g_sndMgr->playSound(player, res, a, b, loopCount, static_cast<u32>(extra), 0, 0);
    source->player = player;
    if (!player)
        return false;
    // Only a source with a player enters the list, from where update() keeps its levels following
    // the listener.
    sources3d.push_back(source);
    return true;
}

namespace {
// The hearing radius of a positional one-shot: trunc(sqrt(range) x 8).
i32 hearingRadius(i32 range) { return range > 0 ? static_cast<i32>(std::sqrt(static_cast<f32>(range)) * 8.0f) : 0; }
} // namespace

bool CGameSoundMgr::play3dSeFromPosition(i32 soundId, i32 range, i32, i32, const f32* position, i32 attenuation)
{
    if (!finite3(position))
        return false;
    f32 lx, ly;
    // A sound out of earshot is not started at all. Range 100 gives a radius of sqrt(100) x 8 =
    // 80, so one 81 units away is refused. Without a listener the test is skipped.
    if (listenerPosition(&lx, &ly)) {
        f32 dx = position[0] - lx, dy = position[1] - ly;
        if (std::sqrt(dx * dx + dy * dy) > static_cast<f32>(hearingRadius(range)))
            return false;
    }
    auto source = std::make_shared<CSound3dSource>();
    source->kind = CSound3dSource::kPoint;
    source->x = position[0];
    source->y = position[1];
    source->z = position[2];
    source->attenuation = attenuation;
    return play3d(source, soundId, range, 0, 0, position);
}

bool CGameSoundMgr::play3dSeFromCharacter(i32 soundId, i32 range, i32, i32,
    const std::shared_ptr<CCharacter>& character, i32 attenuation)
{
    f32 p[3];
    if (!character || !characterPosition(*character, &p[0], &p[1], &p[2]))
        return false;
    f32 lx, ly;
    if (listenerPosition(&lx, &ly)) {
        // -1 stands for no distance limit, which is what other attenuation kinds get.
        i32 radius = -1;
        if (attenuation == SoundAttenuation_InverseSquare)
            radius = hearingRadius(range);
        else if (attenuation == SoundAttenuation_Linear)
            radius = range;
        f32 dx = p[0] - lx, dy = p[1] - ly;
        if (radius >= 0 && std::sqrt(dx * dx + dy * dy) > static_cast<f32>(radius))
            return false;
    }
    auto source = std::make_shared<CSound3dSource>();
    source->kind = CSound3dSource::kCharacter;
    // The source holds the character weakly and does not keep it alive. When it is gone,
    // getPosition() fails and update() drops the source.
    source->character = character;
    source->attenuation = attenuation;
    return play3d(source, soundId, range, 0, 0, p);
}

void CGameSoundMgr::fadeOutAll3dSe(i32 frames)
{
    for (auto& s : sources3d)
        if (s->player)
            s->player->fadeTo(0, 0, static_cast<i16>(frames));
    // Emptying the list stops update() from setting distance levels on players that are now
    // fading.
    sources3d.clear();
}

void CGameSoundMgr::removeSource(const std::shared_ptr<CSound3dSource>& source)
{
    sources3d.remove(source);
}

// ---- loops ----------------------------------------------------------------

i32 CGameSoundMgr::playLoopSe(i32 soundId, i32 volume, i32)
{
    RefPtr<CSndRes> res = preloadedSound(soundId);
    if (!res || !g_sndMgr)
        return -1;
    auto* e = new LoopSeEntry;
    e->playing = 1;
    e->soundId = soundId;
    e->volume = volume;
    // This record keeps kind kNone and is not put in sources3d, so its level comes from
    // applyLoopVolumes() and not from the listener.
    e->channel = std::make_shared<CSound3dSource>();
    e->channel->soundId = soundId;
    u8 level = levelOf(soundId, volume);
    RefPtr<CSndPlayer> player;
    g_sndMgr->playSound(player, res, level, level, -1, 0, 0, 0);
    // A failed start uses up no handle, and the entry is deleted before it reaches the map.
    if (!player) {
        delete e;
        return -1;
    }
    e->channel->player = player;
    loops[nextLoopHandle] = e;
    return nextLoopHandle++;
}

i32 CGameSoundMgr::setLoop3dSeFromPosition(i32 soundId, i32 level, i32 radius, i32, const f32* position,
    i32 attenuation)
{
    // Nothing sounds yet. The entry is only recorded, and update() starts it when the listener
    // comes within the radius, so a handle comes back even if the sound is not preloaded.
    auto* e = new LoopSeEntry;
    e->positional = 1;
    e->soundId = soundId;
    e->level3d = level;
    e->radius = radius;
    if (position) {
        e->x = position[0];
        e->y = position[1];
        e->z = position[2];
    }
    e->attenuation = attenuation;
    loops[nextLoopHandle] = e;
    return nextLoopHandle++;
}

void CGameSoundMgr::killLoopSe(i32 handle)
{
    auto it = loops.find(handle);
    if (it == loops.end())
        return;
    LoopSeEntry* e = it->second;
    if (e->channel && e->channel->player)
        e->channel->player->stop();
    // The map entry goes together with the object, so no handle is left pointing at a deleted
    // loop.
    loops.erase(it);
    delete e;
}

void CGameSoundMgr::fadeOutLoopSe(i32 handle, i32 frames)
{
    auto it = loops.find(handle);
    if (it == loops.end())
        return;
    LoopSeEntry* e = it->second;
    // The handle stops working at once, while the entry lives on in fadingLoops until update() has
    // counted its frames down. The frame count is passed on as 16 bits, so it should not exceed
    // 32767.
    loops.erase(it);
    if (e->channel && e->channel->player) {
        e->channel->player->fadeTo(0, 0, static_cast<i16>(frames));
        e->fadeFramesLeft = frames;
        fadingLoops.push_back(e);
    } else {
        delete e;
    }
}

void CGameSoundMgr::fadeOutAllLoopSe(i32 frames)
{
    // Each call erases the first entry, so the loop ends. Starting again from begin() avoids using
    // an erased iterator.
    while (!loops.empty())
        fadeOutLoopSe(loops.begin()->first, frames);
    envHandle = -1;
}

void CGameSoundMgr::fadeLoopSe(i32 handle, i32 volume, i32 frames)
{
    auto it = loops.find(handle);
    if (it == loops.end())
        return;
    LoopSeEntry* e = it->second;
    // An entry without a player has nothing to fade and is removed, which ends its handle.
    if (!e->channel || !e->channel->player) {
        loops.erase(it);
        delete e;
        return;
    }
    // The target is stored so that a later applyLoopVolumes() computes from it and not from the
    // old volume.
    e->volume = volume;
    u8 level = levelOf(e->soundId, volume);
    e->channel->player->fadeTo(level, level, static_cast<i16>(frames));
}

void CGameSoundMgr::playEnvironmentalSe(i32 soundId, i32 volume, i32 frames)
{
    // -1 keeps the last environmental volume.
    if (volume == -1)
        volume = envVolume;
    // The same sound is not restarted, only faded if its volume changed. The lookup in loops
    // matters because killLoopSe() or fadeLoopSe() may have removed the handle in the meantime.
    if (soundId == envSoundId && envHandle != -1 && loops.count(envHandle)) {
        if (volume != envVolume) {
            fadeLoopSe(envHandle, volume, frames);
            envVolume = volume;
        }
        return;
    }
    if (envHandle != -1)
        fadeOutLoopSe(envHandle, frames);
    // The new loop starts at volume 1 and rises over the same number of frames in which the old
    // one fades out, giving a crossfade.
    i32 handle = playLoopSe(soundId, 1);
    if (handle != -1)
        fadeLoopSe(handle, volume, frames);
    // The request is remembered even if the start failed. With the handle at -1, the next call for
    // the same sound tries again.
    envSoundId = soundId;
    envVolume = volume;
    envHandle = handle;
}

void CGameSoundMgr::restartEnvironmentalSe()
{
    // Taking the loop out of the map first keeps playEnvironmentalSe() from returning early for
    // the same sound, so a fresh loop fades in.
    if (envHandle != -1)
        fadeOutLoopSe(envHandle, 32);
    envHandle = -1;
    playEnvironmentalSe(envSoundId, envVolume, 32);
}

// ---- music ----------------------------------------------------------------

void CGameSoundMgr::readyMusic(const char* path)
{
    // Both must go before readMusicFile(), which frees the buffer the old handle was opened over.
    // If a later step fails, musicRes stays null and playMusic() does nothing.
    musicRes = nullptr;
    musicFile = nullptr;
    u32 size = readMusicFile(path);
    // A missing or empty file never reaches the decoder.
    if (size == 0 || !g_fileMgr || !g_sndMgr)
        return;
    g_fileMgr->openMemory(musicFile, musicData, 0);
    if (!musicFile)
        return;
    // The handle was opened from a bare pointer, so its length is filled in before the sound is
    // created from it.
    musicFile->size = size;
    g_sndMgr->createFromHandle(musicRes, musicFile, 0);
}

void CGameSoundMgr::playMusic(i32 volume, i32 loopCount)
{
    if (!musicRes || !g_sndMgr)
        return;
    // The previous track is stopped, not left sounding without a channel.
    if (musicChannel && musicChannel->player)
        musicChannel->player->stop();
    musicVolume = volume;
    musicChannel = std::make_shared<CSound3dSource>();
    u8 level = musicLevel(volume);
    RefPtr<CSndPlayer> player;
    g_sndMgr->playSound(player, musicRes, level, level, loopCount, 0, 0, 0);
    musicChannel->player = player;
}

void CGameSoundMgr::fadeMusic(i32 volume, i32 frames)
{
    if (!musicChannel)
        return;
    musicVolume = volume;
    if (musicChannel->player) {
        u8 level = musicLevel(volume);
        musicChannel->player->fadeTo(level, level, static_cast<i16>(frames));
    }
}

void CGameSoundMgr::killMusic()
{
    // Music that was readied but has no player stays loaded, as this return comes before the
    // release.
    if (!musicChannel || !musicChannel->player)
        return;
    // The player is stopped and released first, then the resource and handle, and last the buffer
    // beneath them.
    musicChannel->player->stop();
    musicChannel->player = nullptr;
    musicChannel.reset();
    musicRes = nullptr;
    musicFile = nullptr;
    freeMusicData();
}

void CGameSoundMgr::freeMusicData()
{
    jn::memory::free(musicData);
    // Clearing the pointer keeps a later call from freeing the same buffer twice.
    musicData = nullptr;
}

// ---- per frame ------------------------------------------------------------

void CGameSoundMgr::update()
{
    if (bgmFadeFrames > 0) {
        bgmFactor += bgmFadeStep;
        bgmFadeFrames -= 1;
        applyLoopVolumes();
    }

    for (auto it = sources3d.begin(); it != sources3d.end();) {
        CSound3dSource& s = **it;
        f32 p[3];
        // A source leaves the list when its player has finished or its position can no longer be
        // read. Dropping it does not stop the player.
        if (!s.player || !s.player->isBusy() || !s.getPosition(&p[0], &p[1], &p[2])) {
            it = sources3d.erase(it);
            continue;
        }
        i32 left, right;
        // Without a listener the player keeps the levels it last had.
        if (computeStereoLevels(s, p, &left, &right)) {
            f32 factor = volumeFactor(s.soundId);
            s.player->setVolume(clampLevel(static_cast<i32>(static_cast<f32>(left) * factor)),
                clampLevel(static_cast<i32>(static_cast<f32>(right) * factor)));
        }
        ++it;
    }

    f32 lx, ly;
    if (listenerPosition(&lx, &ly)) {
        // The flag only blocks starts; a loop already sounding goes on until the listener leaves
        // its radius.
        const bool quiet = g_gameData && g_gameData->flags && g_gameData->flags->get(kQuietPositionalLoopsFlag);
        for (auto& [handle, e] : loops) {
            if (!e->positional)
                continue;
            f32 dx = e->x - lx, dy = e->y - ly;
            f32 d2 = dx * dx + dy * dy;
            f32 r2 = static_cast<f32>(e->radius) * static_cast<f32>(e->radius);
            // Squares are compared, which spares a square root. The edge counts as outside: radius
            // 10 with offsets 6 and 8 gives 100 <= 100, and the loop stops.
            if (r2 <= d2) {
                if (e->playing) {
                    if (e->channel) {
                        removeSource(e->channel);
                        if (e->channel->player)
                            e->channel->player->stop();
                    }
                    // Clearing this lets the loop start again when the listener returns.
                    e->playing = 0;
                }
            } else if (!e->playing && !quiet) {
                auto source = std::make_shared<CSound3dSource>();
                source->kind = CSound3dSource::kPoint;
                source->x = e->x;
                source->y = e->y;
                source->z = e->z;
                source->attenuation = e->attenuation;
                f32 point[3] = {e->x, e->y, e->z};
                // level3d is passed as the range that shapes the levels, while radius only decides
                // when the loop runs. If the start fails, playing stays 0 and the next frame tries
                // again.
                if (play3d(source, e->soundId, e->level3d, -1, e->extra, point)) {
                    e->playing = 1;
                    e->channel = source;
                }
            }
        }
    }

    for (auto it = fadingLoops.begin(); it != fadingLoops.end();) {
        LoopSeEntry* e = *it;
        // A fade of 2 frames is counted down in two updates, and the third stops the player and
        // deletes the entry.
        if (e->fadeFramesLeft < 1) {
            if (e->channel && e->channel->player)
                e->channel->player->stop();
            delete e;
            it = fadingLoops.erase(it);
        } else {
            e->fadeFramesLeft -= 1;
            ++it;
        }
    }
}
