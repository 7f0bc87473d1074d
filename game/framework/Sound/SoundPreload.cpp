/*
 * Walks the sound ids up to 999 and registers those whose table name plus ".ogg" is found in the
 * effect pack, publishing its progress through two atomics.
 */
#include "framework/Sound/SoundPreload.h"

#include "Core/Pack/CMemPack.h"
#include "framework/Sound/CGameSoundMgr.h"

#include <string>

std::atomic<i32> g_bgmPreloadState{0};
std::atomic<i32> g_bgmPreloadId{0};

void runSoundPreload(CGameSoundMgr* mgr)
{
    // Storing another state from outside ends the loop before the next id.
    while (g_bgmPreloadState.load() == 1 && g_bgmPreloadId.load() < 1000) {
        const i32 id = g_bgmPreloadId.load();
        std::string name;
        if (mgr && mgr->isPreloadable() && mgr->soundTable && mgr->soundTable->nameOf(static_cast<u32>(id), &name)) {
            i32 entry = mgr->sePack ? mgr->sePack->idByName((name + ".ogg").c_str()) : -1;
            if (entry >= 0)
                mgr->registerPackSound(id, static_cast<u16>(entry));
        }
        g_bgmPreloadId.fetch_add(1);
    }
    g_bgmPreloadState.store(2);
}
