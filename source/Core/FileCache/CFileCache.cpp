/*
 * Holds copies of small files in one fixed heap and answers reads from them. add opens a file,
 * lists an entry and queues a read; the completion finds that entry again by serial number and
 * fills it. Until then the entry keeps its handle, which makes lookup refuse it. One lock guards
 * the list and the heap, and handles taken out of entries are collected under it but cancelled or
 * released after it.
 */
#include "Core/FileCache/CFileCache.h"

#include "Core/Decode/BlockFile.h"
#include "Core/File/FileMgr.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Memory/juniper/jnMemory.h"

#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>

CFileCache* g_fileCache = nullptr;

namespace {

// Builds the form in which names are stored and compared. The loop stops one short of the array,
// so the last byte stays a terminator; a null name gives an empty key.
void lowerName(const char* name, char (&out)[CFileCacheEntry::kNameSize])
{
    std::memset(out, 0, sizeof out);
    if (!name)
        return;
    for (u32 i = 0; i + 1 < CFileCacheEntry::kNameSize && name[i]; ++i)
        out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
}

bool isPinned(const CFileCacheEntry* e) { return e->age == CFileCacheEntry::kPinned; }

} // namespace

CFileCache::CFileCache()
{
    block = static_cast<u8*>(jn::memory::alloc(kHeapSize, 16));
    if (block)
        heap.init(block, kHeapSize);
    else
        JN_LOG(2, "no memory for the file cache; it stays empty");
}

CFileCache::~CFileCache()
{
    Detached detached;
    {
        CMutexLock guard(lock);
        // destroyEntry unlinks what it is given, so head.next moves on until the list is empty.
        while (head.next)
            destroyEntry(head.next, detached);
    }
    cancelDetached(detached);
    jn::memory::free(block);
}

// The caller holds the lock and must keep it while using the result, since another thread could
// otherwise evict the entry.
CFileCacheEntry* CFileCache::findEntry(const char* name, u32 location)
{
    char key[CFileCacheEntry::kNameSize];
    lowerName(name, key);
    for (CFileCacheEntry* e = head.next; e; e = e->next) {
        if (e->location == location && std::strcmp(e->name, key) == 0)
            return e;
    }
    return nullptr;
}

void CFileCache::linkFront(CFileCacheEntry* e)
{
    // head is a sentinel and holds no file. With it the first entry has a predecessor too, so
    // unlinking needs no special case.
    e->prev = &head;
    e->next = head.next;
    if (head.next)
        head.next->prev = e;
    head.next = e;
}

// The caller holds the lock, and `e` is gone on return. The heap block and its share of totalBytes
// go together, so this is only for entries that were already counted.
void CFileCache::destroyEntry(CFileCacheEntry* e, Detached& detached)
{
    if (e->prev)
        e->prev->next = e->next;
    if (e->next)
        e->next->prev = e->prev;
    if (e->data) {
        heap.free(e->data);
        totalBytes.fetch_sub(e->dataSize);
    }
    if (e->file)
        detached.push_back(std::move(e->file));
    delete e;
}

void CFileCache::cancelDetached(Detached& detached)
{
    // Still being read: the completion must not run, nor the read go on.
    for (RefPtr<CFileHandle>& h : detached) {
        if (g_fileMgr) {
            g_fileMgr->cancelCallback(h.get(), &CFileCache::readDone);
            g_fileMgr->cancelRequests(h.get());
        }
        h.reset();
    }
    detached.clear();
}

void CFileCache::ageOthers(const CFileCacheEntry* used)
{
    for (CFileCacheEntry* e = head.next; e; e = e->next) {
        // The pin marker lies just above the oldest age: ageing stops short of it.
        if (e != used && e->age < CFileCacheEntry::kMaxAge)
            ++e->age;
    }
}

// Removes the unpinned entry with the highest age until the total fits. With 4,300,000 bytes held
// against 4,194,304, an entry aged 5 goes before one aged 3; between equal ages the one nearer the
// front, added later, goes. Entries of age 0 are spared, so the total may stay over the budget
// when nothing else is left.
void CFileCache::evictOverBudget(Detached& detached)
{
    while (totalBytes.load() > kBudget) {
        CFileCacheEntry* victim = nullptr;
        for (CFileCacheEntry* e = head.next; e; e = e->next) {
            if (isPinned(e) || e->age == 0)
                continue;
            if (!victim || e->age > victim->age)
                victim = e;
        }
        if (!victim)
            return;
        destroyEntry(victim, detached);
    }
}

void CFileCache::add(const char* name, u32 location)
{
    if (!name || !g_fileMgr)
        return;
    u32 serial;
    {
        CMutexLock guard(lock);
        CFileCacheEntry* existing = findEntry(name, location);
        // Adding a listed file again never rereads it; at most it becomes pinned.
        if (existing || !enabled.load()) {
            if (existing && pinNew.load())
                existing->age = CFileCacheEntry::kPinned;
            return;
        }
        serial = nextSerial++;
    }

    auto* e = new CFileCacheEntry();
    lowerName(name, e->name);
    e->location = location;
    e->serial = serial;
    g_fileMgr->open(e->file, name, location, 1, 0, 2);
    CFileHandle* h = e->file.get();
    // Either size may qualify. A 400,000-byte file stored in 150,000 bytes is kept in its stored
    // form, with dataSize 150,000 and contentSize 400,000.
    bool fits = h
        && (h->size <= kLargestFile || (h->storedCompressed && h->storedSize <= kLargestFile));
    if (fits) {
        e->compressed = h->storedCompressed;
        e->dataSize = e->compressed ? h->storedSize : h->size;
        e->contentSize = e->compressed ? h->size : 0;
        CMutexLock guard(lock);
        // An empty file still takes one byte, because a null data pointer means that no room was
        // found; dataSize stays 0.
        e->data = static_cast<u8*>(heap.alloc(e->dataSize == 0 ? 1 : e->dataSize, 16));
    }
    if (!e->data) {
        // Too large, missing, or no room: the file stays uncached.
        e->file.reset();
        delete e;
        return;
    }

    h->cached.store(1);
    void* arg = reinterpret_cast<void*>(static_cast<std::uintptr_t>(serial));
    RefPtr<CFileHandle> keep(h);
    Detached detached;
    {
        CMutexLock guard(lock);
        // The lock was free while the file was being opened, so the check is repeated. This entry
        // was never linked or counted, so it is taken apart here and not by destroyEntry, which
        // would subtract its size.
        if (findEntry(name, location)) {
            // Another thread cached it meanwhile.
            heap.free(e->data);
            e->data = nullptr;
            e->file.reset();
            delete e;
            return;
        }
        linkFront(e);
        totalBytes.fetch_add(e->dataSize);
        // Age 0 shields the new entry from the eviction below, while ageOthers lifts every other
        // entry off 0 and so makes the unpinned ones candidates.
        e->age = pinNew.load() ? CFileCacheEntry::kPinned : 0;
        ageOthers(e);
        evictOverBudget(detached);
    }
    cancelDetached(detached);
    // Queued after the entry is listed, so its completion finds it (`e` itself
    // may be gone by now; the handle is held here).
    if (h->storedCompressed)
        h->readStored(0, &CFileCache::readDone, arg);
    else
        h->readAll(0, true, &CFileCache::readDone, arg, nullptr);
}

// The callback's single argument carries the serial number, so the cache itself is reached through
// the global.
void CFileCache::readDone(void* serial)
{
    if (g_fileCache)
        g_fileCache->complete(static_cast<u32>(reinterpret_cast<std::uintptr_t>(serial)));
}

void CFileCache::complete(u32 serial)
{
    Detached detached;
    {
        CMutexLock guard(lock);
        CFileCacheEntry* e = head.next;
        while (e && e->serial != serial)
            e = e->next;
        // The entry may have been evicted while its read was under way; then there is nothing to
        // fill.
        if (!e || !e->file)
            return;
        CFileHandle* h = e->file.get();
        const u8* source = e->compressed ? h->storedData : h->data;
        if (h->getResult() < 0 || !source || !e->data) {
            // A copy that could not be read is no copy at all.
            JN_LOG(2, std::string("file cache could not read ") + e->name);
            destroyEntry(e, detached);
        } else {
            // Compressed files are copied as stored and decoded on each lookup. Moving the handle
            // out afterwards is what marks the copy as complete.
            std::memcpy(e->data, source, e->dataSize);
            // Released outside the lock below.
            detached.push_back(std::move(e->file));
            if (!isPinned(e))
                e->age = 0;
        }
    }
    // These reads have ended, so the handles are released without cancelling.
    for (RefPtr<CFileHandle>& h : detached)
        h.reset();
}

bool CFileCache::lookup(const char* name, u32 location, u32 offset, u32 size, u8* destination)
{
    if (!enabled.load())
        return false;
    CMutexLock guard(lock);
    CFileCacheEntry* e = findEntry(name, location);
    if (!e || !e->data || e->file)
        return false;
    u32 content = e->compressed ? e->contentSize : e->dataSize;
    // The sum is made in 64 bits: offset 4294967295 plus size 2 would wrap to 1 in 32 bits and
    // pass. A read of 0 bytes right at the end is allowed, even with a null destination.
    if (static_cast<u64>(offset) + size > content || (size > 0 && !destination))
        return false;
    // The lock is held through the decode or copy so the entry cannot be evicted meanwhile. A
    // failed decode is reported as a miss and leaves the ages untouched.
    if (e->compressed) {
        if (decodeBlocksOnRead(e->data, e->dataSize, destination, offset, size, e->name) != BlockStatus::Ok)
            return false;
    } else if (size > 0) {
        std::memcpy(destination, e->data + offset, size);
    }
    if (!isPinned(e))
        e->age = 0;
    ageOthers(e);
    return true;
}

bool CFileCache::contains(const char* name, u32 location)
{
    CMutexLock guard(lock);
    return findEntry(name, location) != nullptr;
}
