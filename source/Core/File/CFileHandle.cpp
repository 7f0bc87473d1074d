/*
 * Serves a file's content from a resident block, the file cache, or requests queued on the file
 * manager's rings. A content read tries the cache, then queues an optional cache probe, a seek, a
 * read and a callback, in that order; stored compressed content is read whole and decoded by the
 * read's completion. A read queued on ring 1 is waited for and its outcome returned, while other
 * rings return once it is queued. The atomic reference count ends a handle's use: the last release
 * either marks it for recycling or asks the manager to close it.
 */
#include "Core/File/CFileHandle.h"

#include "Core/App/PlatformGlobals.h"
#include "Core/File/FileMgr.h"
#include "Core/File/StoredRead.h"
#include "Core/FileCache/CFileCache.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Core/Pack/CMemPack.h"
#include "Core/Thread/threadSleep.h"

#include <cstring>
#include <string>

namespace {
// Counts the seek and the read that follow a cache probe; the callback queued after them is not
// included.
constexpr u32 kProbeFollowUps = 2;
constexpr u32 kWaitSliceMs = 5;

// Handles opened with another policy, such as the 2 that FileMgr::openPack passes, skip both the
// lookup and the probe.
bool usesCache(u32 policy) { return policy == 0 || policy == 1; }
} // namespace

CFileHandle::CFileHandle() = default;

CFileHandle::~CFileHandle()
{
    if (ownsBuffer)
        jn::memory::free(data);
    jn::memory::free(storedData);
    if (heldPack)
        heldPack->release();
}

void CFileHandle::addRef() { refCount.fetch_add(1); }

void CFileHandle::release()
{
    // fetch_sub gives the count before the drop: 3 means two references remain and nothing more
    // happens, 1 means this was the last.
    u32 before = refCount.fetch_sub(1);
    if (before == 0) {
        // More releases than references: keep the count at zero rather than wrap.
        refCount.fetch_add(1);
        JN_LOG(2, std::string("file handle released more often than referenced: ") + path);
        return;
    }
    if (before != 1)
        return;
    switch (state.load()) {
    case FileHandleState_Closing: break;
    case FileHandleState_Free:
    case FileHandleState_Resident:
        // Set before noteReleased(), because poll() takes the released count first and then looks
        // for handles with this flag.
        recyclePending.store(1);
        if (g_fileMgr)
            g_fileMgr->noteReleased();
        break;
    case FileHandleState_OpenPending:
    case FileHandleState_Open:
        // The close request carries this reference; its completion drops it.
        refCount.fetch_add(1);
        // For an archive entry requestClose() sets the state to Free and releases again, and that
        // nested call takes the recycling branch above.
        if (g_fileMgr)
            g_fileMgr->requestClose(this);
        break;
    default: break;
    }
}

bool CFileHandle::isBusy()
{
    if (state.load() == FileHandleState_Free)
        return false;
    return g_fileMgr && g_fileMgr->hasPending(this);
}

void CFileHandle::beginRead()
{
    // A busy handle keeps its result, so starting a second read cannot erase a failure that an
    // earlier queued one recorded.
    if (!isBusy())
        result.store(0);
}

bool CFileHandle::finishSync(u32 queue)
{
    // On other rings the read may still be pending, so this reports only a failure already
    // recorded.
    if (queue != 1)
        return result.load() >= 0;
    wait();
    if (isBusy()) {
        // The platform is quitting: the caller will free the buffer, so nothing
        // may still write into it.
        g_fileMgr->abandon(this);
        return false;
    }
    return result.load() >= 0;
}

BlockDecodeRequest* CFileHandle::newDecodeRequest(u8* destination, u32 offset, u32 count)
{
    BlockDecodeRequest* req = newStoredDecodeRequest(this, destination, offset, count, storedSize);
    if (!req)
        JN_LOG(2, std::string("no memory for the stored bytes of ") + path);
    return req;
}

void CFileHandle::queueStoredDecode(BlockDecodeRequest* req, u32 queue)
{
    // The whole stored form is read from its start even for a partial range; the request carries
    // the content offset and count.
    g_fileMgr->enqueueSeek(this, 0, queue, nullptr, nullptr, 0, true);
    // The decode runs on the thread that executed the read.
    if (!g_fileMgr->enqueueRead(this, storedSize, req->stored, queue, &decodeStoredRead, req, 1))
        discardStoredDecodeRequest(req);
}

bool CFileHandle::readAll(u32 queue, bool owns, FileCallback callback, void* arg, u8* buffer)
{
    u32 st = state.load();
    if (st == FileHandleState_Free || !g_fileMgr)
        return false;
    if (st == FileHandleState_Resident)
        return true;

    // Must come before ownsBuffer is overwritten, since the old flag tells whether the old block
    // is the handle's to free.
    if (ownsBuffer)
        jn::memory::free(data);
    data = nullptr;
    ownsBuffer = owns ? 1 : 0;
    data = buffer ? buffer : static_cast<u8*>(jn::memory::alloc(size, 16));
    if (!data) {
        ownsBuffer = 0;
        JN_LOG(2, std::string("no memory to read ") + path);
        return false;
    }
    beginRead();

    if (usesCache(cachePolicy) && g_fileCache && g_fileCache->lookup(path, location, 0, size, data))
        return true;
    // Made before anything is queued: a probe's hold must always see its follow-ups.
    BlockDecodeRequest* decode = nullptr;
    if (storedCompressed && !(decode = newDecodeRequest(data, 0, size)))
        return false;
    if (usesCache(cachePolicy))
        g_fileMgr->enqueueCacheProbe(this, 0, size, data, queue, kProbeFollowUps);
    if (decode) {
        queueStoredDecode(decode, queue);
    } else {
        g_fileMgr->enqueueSeek(this, 0, queue, nullptr, nullptr, 0, true);
        g_fileMgr->enqueueRead(this, size, data, queue, nullptr, nullptr, 0);
    }
    g_fileMgr->enqueueCallback(this, queue, callback, arg, 0);
    return finishSync(queue);
}

bool CFileHandle::readStored(u32 queue, FileCallback callback, void* arg)
{
    u32 st = state.load();
    if (st == FileHandleState_Free || !g_fileMgr)
        return false;
    if (st == FileHandleState_Resident)
        return true;
    if (usesCache(cachePolicy) && g_fileCache && g_fileCache->contains(path, location))
        return true;
    jn::memory::free(storedData);
    storedData = static_cast<u8*>(jn::memory::alloc(storedSize, 16));
    if (!storedData) {
        JN_LOG(2, std::string("no memory for the stored bytes of ") + path);
        return false;
    }
    beginRead();
    g_fileMgr->enqueueSeek(this, 0, queue, nullptr, nullptr, 0, true);
    g_fileMgr->enqueueRead(this, storedSize, storedData, queue, callback, arg, 0);
    return finishSync(queue);
}

bool CFileHandle::readRange(u8* destination, u32 offset, u32 count, u32 queue, FileCallback callback, void* arg)
{
    u32 st = state.load();
    if (st == FileHandleState_Free)
        return false;
    // The sum is taken in 64 bits: offset 0xFFFFFFF0 with count 0x20 gives 0x100000010 and is
    // refused, where 32 bits would wrap to 0x10. A zero count may come with a null destination.
    if (static_cast<u64>(offset) + count > size || (count > 0 && !destination)) {
        JN_LOG(2, std::string("read of ") + std::to_string(count) + " bytes at " + std::to_string(offset)
                + " lies outside " + path + " (" + std::to_string(size) + " bytes)");
        return false;
    }
    if (st == FileHandleState_Resident) {
        if (count > 0) {
            if (!data)
                return false;
            std::memcpy(destination, data + offset, count);
        }
        if (callback)
            callback(arg);
        return true;
    }
    if (!g_fileMgr)
        return false;
    beginRead();

    if (usesCache(cachePolicy) && g_fileCache && g_fileCache->lookup(path, location, offset, count, destination))
        return true;
    BlockDecodeRequest* decode = nullptr;
    if (storedCompressed && !(decode = newDecodeRequest(destination, offset, count)))
        return false;
    if (usesCache(cachePolicy))
        g_fileMgr->enqueueCacheProbe(this, offset, count, destination, queue, kProbeFollowUps);
    if (decode) {
        queueStoredDecode(decode, queue);
    } else {
        g_fileMgr->enqueueSeek(this, offset, queue, nullptr, nullptr, 0, true);
        g_fileMgr->enqueueRead(this, count, destination, queue, nullptr, nullptr, 0);
    }
    g_fileMgr->enqueueCallback(this, queue, callback, arg, 0);
    return finishSync(queue);
}

void CFileHandle::queueCallback(u32 queue, FileCallback callback, void* arg, u32 flag)
{
    if (state.load() == FileHandleState_Resident) {
        if (callback)
            callback(arg);
        return;
    }
    if (g_fileMgr)
        g_fileMgr->enqueueCallback(this, queue, callback, arg, flag);
}

void CFileHandle::wait()
{
    if (state.load() == FileHandleState_Free || !g_fileMgr)
        return;
    for (;;) {
        threadSleep(200);
        // Passing true makes poll() return before its recycling scan, so a wait does not clear
        // released handles.
        g_fileMgr->poll(true);
        // Read before the busy check: a notification arriving between that check and the sleep
        // moves the counter past this value, so waitPast() returns at once.
        u64 seen = g_fileMgr->progress().current();
        if (!isBusy() || g_quitRequested.load())
            return;
        // Sleep until a request completes (on the checker thread) or is queued.
        g_fileMgr->progress().waitPast(seen, kWaitSliceMs);
    }
}

// poolIndex stays, as it names the handle's slot in the manager's pending counts.
void CFileHandle::clear()
{
    if (ownsBuffer)
        jn::memory::free(data);
    jn::memory::free(storedData);
    storedData = nullptr;
    fd = -1;
    archiveEntry = -1;
    size = 0;
    refCount.store(0);
    data = nullptr;
    recyclePending.store(0);
    ownsBuffer = 0;
    storedCompressed = 0;
    result.store(0);
    state.store(FileHandleState_Free);
    cached.store(0);
    std::memset(path, 0, sizeof path);
    if (heldPack) {
        CMemPack* pack = heldPack;
        heldPack = nullptr;
        pack->release();
    }
}

void CFileHandle::reset()
{
    // Clearing comes first: once on the free list, the handle can be handed out again by
    // allocHandle().
    clear();
    if (g_fileMgr)
        g_fileMgr->freeHandle(this);
}

void CFileHandle::holdPack(CMemPack* pack)
{
    // Taken before the old pack is let go, so holding the same pack again cannot drop its last
    // reference.
    if (pack)
        pack->addRef();
    CMemPack* old = heldPack;
    heldPack = pack;
    if (old)
        old->release();
}
