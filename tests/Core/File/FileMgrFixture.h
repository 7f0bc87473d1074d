#pragma once
// File managers for tests: a manual one without its checker thread, where
// requests run only in the passes the rings start themselves and in the
// test's own process()/poll() calls, so every step can be watched; and the
// live file system as the game starts it.

#include "Core/File/DeferredFreeList.h"
#include "Core/File/FileMgr.h"
#include "Core/File/FileSystem.h"
#include "Core/FileCache/CFileCache.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <string>
#include <vector>

namespace vwtest {

class ManualFileMgr {
public:
    explicit ManualFileMgr(u32 handles = 16, bool withCache = false)
    {
        g_deferredFree = new DeferredFreeList();
        mgr = new FileMgr(handles);
        mgr->ringMask.store(7);
        g_fileMgr = mgr;
        if (withCache)
            g_fileCache = new CFileCache();
    }
    ~ManualFileMgr()
    {
        delete g_fileCache;
        g_fileCache = nullptr;
        delete mgr;
        g_fileMgr = nullptr;
        delete g_deferredFree;
        g_deferredFree = nullptr;
    }
    ManualFileMgr(const ManualFileMgr&) = delete;
    ManualFileMgr& operator=(const ManualFileMgr&) = delete;

    // Runs checker passes and polls until no request is left.
    void drain()
    {
        for (int i = 0; i < 100000 && mgr->totalPendingCount() > 0; ++i) {
            mgr->process(false);
            mgr->poll(true);
        }
        ASSERT_EQ(mgr->totalPendingCount(), 0u);
        mgr->poll(false);
    }

    FileMgr* mgr = nullptr;
};

// The file system as the game starts it: the checker thread runs and the
// cache is switched off.
class LiveFileSystem {
public:
    LiveFileSystem()
    {
        fileSystemInit(nullptr);
        g_fileCache->enabled.store(0);
    }
    ~LiveFileSystem() { fileSystemShutdown(); }
    LiveFileSystem(const LiveFileSystem&) = delete;
    LiveFileSystem& operator=(const LiveFileSystem&) = delete;

    // Polls as the frame loop does until nothing is queued; false when that
    // never happens (the loop is bounded so a hang fails instead of blocking).
    static bool pollUntilIdle()
    {
        for (int i = 0; i < 200000; ++i) {
            u64 seen = g_fileMgr->progress().current();
            fileSystemUpdate();
            if (g_fileMgr->totalPendingCount() == 0)
                return true;
            g_fileMgr->progress().waitPast(seen, 1);
        }
        return false;
    }
};

inline std::vector<u8> patternBytes(size_t n, u32 seed = 1)
{
    std::vector<u8> v(n);
    u32 x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1664525u + 1013904223u;
        v[i] = static_cast<u8>(x >> 24);
    }
    return v;
}

// Records the calls of a completion and the thread they ran on.
struct CallRecord {
    int calls = 0;
    std::thread::id thread;
    static void hit(void* self)
    {
        auto* r = static_cast<CallRecord*>(self);
        ++r->calls;
        r->thread = std::this_thread::get_id();
    }
};

} // namespace vwtest
