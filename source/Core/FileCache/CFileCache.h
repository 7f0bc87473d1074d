#pragma once

#include "Core/FileCache/CFileCacheEntry.h"
#include "Core/Memory/CLinkBlockHeap.h"
#include "Core/Thread/CMutex.h"
#include "Core/Types.h"

#include <atomic>
#include <vector>

// Copies of small files kept in memory so a file read again is served without
// touching the disk. Files enter when they are opened with cache policy 0;
// reads with policy 0 or 1 look here first. The copies live in a 6 MB heap
// under a 4 MB budget; the copy unused the longest goes first. The game
// switches the cache off right after making it.
class CFileCache {
public:
    static constexpr u32 kHeapSize = 6291456;
    static constexpr u32 kBudget = 4194304;
    static constexpr u32 kLargestFile = 262144;

    CFileCache();
    ~CFileCache();
    CFileCache(const CFileCache&) = delete;
    CFileCache& operator=(const CFileCache&) = delete;

    // Starts copying the file into the cache (nothing when it is there already,
    // too large, or the heap is full).
    void add(const char* name, u32 location);
    // Copies (decoding a stored copy) `size` content bytes from `offset` into
    // `destination`; false when the file is not cached, its copy is still being
    // read, or the range lies outside it.
    bool lookup(const char* name, u32 location, u32 offset, u32 size, u8* destination);
    // An entry exists, complete or not.
    bool contains(const char* name, u32 location);

    // Entries in list order, for inspection; null past the end.
    const CFileCacheEntry* first() const { return head.next; }
    u32 bytesHeld() const { return totalBytes.load(); }

    std::atomic<u8> enabled{1};
    std::atomic<u8> pinNew{0};

private:
    static void readDone(void* serial);
    void complete(u32 serial);
    CFileCacheEntry* findEntry(const char* name, u32 location);
    void linkFront(CFileCacheEntry* e);
    using Detached = std::vector<RefPtr<CFileHandle>>;
    // Unlinks and frees an entry; a handle still reading its copy goes to
    // `detached`, to be cancelled once the cache lock is let go (the checker
    // thread takes the cache lock inside its ring locks).
    void destroyEntry(CFileCacheEntry* e, Detached& detached);
    static void cancelDetached(Detached& detached);
    void ageOthers(const CFileCacheEntry* used);
    void evictOverBudget(Detached& detached);

    CFileCacheEntry head;
    std::atomic<u32> totalBytes{0};
    u8* block = nullptr;
    CLinkBlockHeap heap;
    CMutex lock{"CFileCache"};
    u32 nextSerial = 1;
};

extern CFileCache* g_fileCache;
