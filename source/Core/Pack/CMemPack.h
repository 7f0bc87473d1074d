#pragma once

#include "Core/File/CFileHandle.h"
#include "Core/File/RefPtr.h"
#include "Core/Pack/MemPackEntry.h"
#include "Core/Types.h"

#include <atomic>

// A file of many small files, read whole into memory once and served from
// there: "QPARC FL" (ids are the file order) or "QPARCIDX" (with an id table).
// The directory is parsed on the polling thread once the read is done and is
// sorted by name for bisection.
class CMemPack {
public:
    static constexpr u32 kHeaderSize = 16;
    static constexpr u32 kEntrySize = 48;
    static constexpr u32 kKeySize = 48;

    // Queues the whole-file read on ring `queue` and the directory parser behind
    // it. A null handle gives an empty pack that never becomes ready.
    CMemPack(RefPtr<CFileHandle> file, u32 queue);
    CMemPack(const CMemPack&) = delete;
    CMemPack& operator=(const CMemPack&) = delete;

    void addRef();
    void release();

    bool isReady();
    // True once the pack can never become ready: no file, or its read has
    // ended without a directory that could be used.
    bool failed();
    bool contains(const char* name) const;
    u8* dataByName(const char* name) const;
    u32 sizeByName(const char* name) const;
    i32 idByName(const char* name) const;
    u8* dataById(u16 id) const;
    u32 sizeById(u16 id) const;
    // Index of the sorted entry with this 48-byte key, or -1.
    i32 find(const u8* key) const;

    // Parses the directory (the completion of the whole-file read). Public for
    // the request ring's callback; a pack is parsed once.
    static void parseDirectory(void* pack);

    u32 entryCount() const { return count; }
    const MemPackEntry* entryAt(u32 i) const { return i < count ? &entries[i] : nullptr; }
    u16 idAt(u32 i) const { return i < count ? ids[i] : 0; }

private:
    ~CMemPack();
    bool parse();
    i32 indexById(u16 id) const;

    RefPtr<CFileHandle> file;
    u8* data = nullptr;
    u32 count = 0;
    u32 dataSize = 0;
    MemPackEntry* entries = nullptr;
    u32 ownsData = 0;
    u16* ids = nullptr;
    std::atomic<u32> refCount{0};
};
