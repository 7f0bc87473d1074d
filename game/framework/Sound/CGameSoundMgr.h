#pragma once
// The game's one door to sound: user volume steps turned into levels, sound
// effects by id from the preloaded sounds of the sound pack, loops under
// handles that are never reused (plain, positional by radius, the one
// environmental loop), positional one-shots whose channels follow the
// listener, the music factor fade and one streamed music track.

#include "Core/File/CFileHandle.h"
#include "Core/File/RefPtr.h"
#include "Core/Types.h"
#include "Sound/CSndRes.h"
#include "Sound/win/CSndPlayWin.h"
#include "framework/Sound/CSound3dSource.h"
#include "framework/Sound/CSoundDataBase.h"
#include "framework/Sound/LoopSeEntry.h"

#include <list>
#include <map>
#include <memory>

class CCharacter;
class CMemPack;

class CGameSoundMgr {
public:
    CGameSoundMgr();
    ~CGameSoundMgr();
    CGameSoundMgr(const CGameSoundMgr&) = delete;
    CGameSoundMgr& operator=(const CGameSoundMgr&) = delete;

    // The live store of the two volume steps (the settings record's fields);
    // until bound, the manager keeps its own, 3 each.
    void bindVolumeSteps(u8* bgmVolume, u8* seVolume);

    void setBgmLevel(u8 step);
    void setSeLevel(u8 step);
    u8 getBgmLevel() const { return *m_bgmVolume; }
    u8 getSeLevel() const { return *m_seVolume; }
    void fadeBgmVolume(i32 frames, f32 target);
    f32 volumeFactor(i32 soundId) const;
    void setListener(std::weak_ptr<CCharacter> character) { listener = std::move(character); }

    // Sound effects.
    void playSe(i32 soundId, i32 volume, i32 unused1 = 0, i32 unused2 = 0);
    bool play3dSeFromPosition(i32 soundId, i32 range, i32 unused1, i32 unused2, const f32* position,
        i32 attenuation);
    bool play3dSeFromCharacter(i32 soundId, i32 range, i32 unused1, i32 unused2,
        const std::shared_ptr<CCharacter>& character, i32 attenuation);
    void fadeOutAll3dSe(i32 frames);

    // Loops (-1 is never a handle).
    i32 playLoopSe(i32 soundId, i32 volume, i32 unused = 0);
    i32 setLoop3dSeFromPosition(i32 soundId, i32 level, i32 radius, i32 unused, const f32* position,
        i32 attenuation);
    void killLoopSe(i32 handle);
    void fadeOutLoopSe(i32 handle, i32 frames);
    void fadeOutAllLoopSe(i32 frames);
    void fadeLoopSe(i32 handle, i32 volume, i32 frames);
    void playEnvironmentalSe(i32 soundId, i32 volume, i32 frames);
    void restartEnvironmentalSe();

    // Music.
    void readyMusic(const char* path);
    void playMusic(i32 volume, i32 loops);
    void fadeMusic(i32 volume, i32 frames);
    void killMusic();

    void update();

    // The sound pack, the sound table and music files.
    void loadSePack(const char* path);
    bool isReady();
    bool isPreloadable();
    void registerPackSound(i32 soundId, u16 packEntryId);
    u32 readMusicFile(const char* path);

    // The preloaded sound of an id, or null.
    RefPtr<Plum::Sound::CSndRes> preloadedSound(i32 soundId);
    size_t preloadedCount();

    f32 masterFactor = 1.0f;
    f32 bgmFactor = 1.0f;
    f32 bgmFadeStep = 0.0f;
    i32 bgmFadeFrames = 0;
    RefPtr<CMemPack> sePack;
    // A preloaded sound keeps the pack its file handle points into.
    struct Preloaded {
        RefPtr<Plum::Sound::CSndRes> res;
        RefPtr<CMemPack> pack;
    };
    std::map<i32, Preloaded> preloaded;
    std::list<std::shared_ptr<CSound3dSource>> sources3d;
    std::map<i32, LoopSeEntry*> loops;
    i32 nextLoopHandle = 0;
    std::list<LoopSeEntry*> fadingLoops;
    i32 envSoundId = -1;
    i32 envVolume = 255;
    i32 envHandle = -1;
    RefPtr<Plum::Sound::CSndRes> musicRes;
    RefPtr<CFileHandle> musicFile;
    u8* musicData = nullptr;
    std::shared_ptr<CSound3dSource> musicChannel;
    i32 musicVolume = 255;
    std::weak_ptr<CCharacter> listener;
    CSoundDataBase* soundTable = nullptr;
    // The last plain effect `playSe` started and how many it has started: a
    // detached one-shot leaves no other trace once it has played (the replay's
    // report reads them).
    i32 lastSeStarted = -1;
    u32 seStartedCount = 0;

private:
    // trunc(factor x volume), as a channel level.
    u8 levelOf(i32 soundId, i32 volume) const;
    u8 musicLevel(i32 volume) const;
    bool listenerPosition(f32* x, f32* y) const;
    bool computeStereoLevels(const CSound3dSource& source, const f32* position, i32* left, i32* right) const;
    bool play3d(const std::shared_ptr<CSound3dSource>& source, i32 soundId, i32 range, i32 loops, i32 extra,
        const f32* position);
    void applyLoopVolumes();
    void removeSource(const std::shared_ptr<CSound3dSource>& source);
    void releaseSoundTable();
    void freeMusicData();

    u8 m_ownBgmVolume = 3;
    u8 m_ownSeVolume = 3;
    u8* m_bgmVolume = &m_ownBgmVolume;
    u8* m_seVolume = &m_ownSeVolume;
};

extern CGameSoundMgr* g_gameSoundMgr;
