// The game sound manager's data: the sound pack, the sound table, the
// registration of the pack's sounds and the reading of music files.

#include "framework/Sound/CGameSoundMgr.h"

#include "Core/File/FileMgr.h"
#include "Core/File/GameFolderIndex.h"
#include "Core/File/SafeFileName.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Core/Pack/CMemPack.h"
#include "Sound/win/CSndMgrWin.h"
#include "framework/Resource/CResourceMgr.h"
#include "framework/Resource/RequestShared.h"
#include "framework/Sound/MusicScramble.h"
#include "framework/Sound/SoundPreload.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <sys/stat.h>

using Plum::Sound::CSndRes;
using Plum::Sound::g_sndMgr;

namespace {

// The preload thread fills the map while the main thread may already play:
// the map shares the sound manager's pool lock.
std::recursive_mutex& preloadLock()
{
    static std::recursive_mutex fallback;
    return g_sndMgr ? g_sndMgr->poolLock() : fallback;
}

} // namespace

void CGameSoundMgr::releaseSoundTable()
{
    if (soundTable) {
        if (g_resourceMgr)
            soundTable->refs -= 1; // the resource manager deletes it once unused
        else
            delete soundTable;
        soundTable = nullptr;
    }
}

void CGameSoundMgr::loadSePack(const char* path)
{
    if (g_fileMgr && path) {
        RefPtr<CMemPack> pack;
        g_fileMgr->openPack(pack, path, 1, 1, 0);
        sePack = pack;
        g_fileMgr->setPack(sePack.get(), 0);
    }
    releaseSoundTable();
    soundTable = requestShared(CSoundDataBase::kFileName, new CSoundDataBase);
}

bool CGameSoundMgr::isReady()
{
    return sePack && sePack->isReady() && soundTable && soundTable->loaded;
}

bool CGameSoundMgr::isPreloadable()
{
    const i32 id = g_bgmPreloadId.load();
    if (id < 1 || id > 999)
        return false;
    std::string name;
    if (soundTable && soundTable->nameOf(static_cast<u32>(id), &name))
        return sePack && sePack->contains((name + ".ogg").c_str());
    return true;
}

void CGameSoundMgr::registerPackSound(i32 soundId, u16 packEntryId)
{
    if (!sePack || !g_fileMgr || !g_sndMgr)
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(preloadLock());
        if (preloaded.count(soundId))
            return; // the first resource of an id stays
    }
    u8* bytes = sePack->dataById(packEntryId);
    if (!bytes)
        return;
    RefPtr<CFileHandle> handle;
    g_fileMgr->openMemory(handle, bytes, 0);
    if (!handle)
        return;
    handle->size = sePack->sizeById(packEntryId);
    RefPtr<CSndRes> res;
    g_sndMgr->createFromHandle(res, handle, 0);
    if (!res)
        return;
    std::lock_guard<std::recursive_mutex> lock(preloadLock());
    preloaded.emplace(soundId, Preloaded{res, sePack});
}

RefPtr<CSndRes> CGameSoundMgr::preloadedSound(i32 soundId)
{
    std::lock_guard<std::recursive_mutex> lock(preloadLock());
    auto it = preloaded.find(soundId);
    return it == preloaded.end() ? RefPtr<CSndRes>() : it->second.res;
}

size_t CGameSoundMgr::preloadedCount()
{
    std::lock_guard<std::recursive_mutex> lock(preloadLock());
    return preloaded.size();
}

u32 CGameSoundMgr::readMusicFile(const char* path)
{
    freeMusicData();
    // The name comes from a script: it may only reach files of the game.
    if (!path || !isSafeFileName(path, CFileHandle::kPathSize - 1))
        return 0;
    const std::string onDisk = GameFolderIndex::instance().resolve(path);
    std::FILE* f = std::fopen(onDisk.c_str(), "rb");
    if (!f)
        return 0;
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0 || st.st_size > 0x7FFFFFFF) {
        std::fclose(f);
        return 0;
    }
    const u32 size = static_cast<u32>(st.st_size);
    musicData = static_cast<u8*>(jn::memory::alloc(size, 16));
    if (!musicData) {
        std::fclose(f);
        return 0;
    }
    // Read once; a short read (the file changed under us) is a failure.
    const size_t got = std::fread(musicData, 1, size, f);
    std::fclose(f);
    if (got != size) {
        jn::base::print(2, "game\\framework\\Sound\\CGameSoundMgr", __LINE__, "CGameSoundMgr::readMusicFile",
            std::string("Music file could not be read whole: ") + path, true);
        freeMusicData();
        return 0;
    }
    unscrambleMusic(musicData, size);
    return size;
}
