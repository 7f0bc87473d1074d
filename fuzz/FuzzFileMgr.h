#pragma once
// File managers for the fuzz targets, without their checker thread.

#include "Core/File/DeferredFreeList.h"
#include "Core/File/FileMgr.h"
#include "Core/FileCache/CFileCache.h"

#include <cstdlib>

namespace vwfuzz {

// One file manager for the whole run of a target: reads of resident handles
// happen at once.
inline FileMgr& fileManager()
{
    static FileMgr* mgr = [] {
        auto* m = new FileMgr(8);
        m->ringMask.store(7);
        g_fileMgr = m;
        return m;
    }();
    return *mgr;
}

// For the file targets: requests run only in the passes the rings start and
// in drainFiles(), so a run is deterministic and no thread outlives an input.
inline void makeManualFileMgr(bool withCache)
{
    g_deferredFree = new DeferredFreeList();
    g_fileMgr = new FileMgr(16);
    g_fileMgr->ringMask.store(7);
    if (withCache)
        g_fileCache = new CFileCache();
}

// Runs checker passes and polls until nothing is queued; a request that never
// finishes is a hang, reported as a crash.
inline void drainFiles()
{
    for (int i = 0; i < 100000 && g_fileMgr->totalPendingCount() > 0; ++i) {
        g_fileMgr->process(false);
        g_fileMgr->poll(true);
    }
    if (g_fileMgr->totalPendingCount() > 0)
        std::abort();
    g_fileMgr->poll(false);
    g_deferredFree->flip();
}

} // namespace vwfuzz
