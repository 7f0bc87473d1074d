// The request rings: queueing, the processing passes, execution and cancelling.
#include "Core/File/FileMgr.h"

#include "Core/File/FileIo.h"
#include "Core/File/StoredRead.h"
#include "Core/FileCache/CFileCache.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "Host/crt/FileIo.h"

#include <cstdint>
#include <string>

namespace {

// Set while this thread executes a ring-1 pass: a handle abandoned from inside
// one of its callbacks cannot wait for the request that is running it.
thread_local bool t_inRing1Pass = false;

int openFlagsForMode(u32 mode)
{
    switch (mode) {
    case 1:
    case 8: return crt::_O_RDONLY | crt::_O_BINARY;
    case 2: return crt::_O_WRONLY | crt::_O_CREAT | crt::_O_TRUNC;
    case 4: return crt::_O_RDWR;
    default: return crt::_O_RDONLY;
    }
}

enum class PassStep { Idle, Done, Failed };

} // namespace

bool FileMgr::enqueue(u32 queue, CFileHandle* h, FileRequest& req, bool startPass, bool adoptReference)
{
    FileRequestRing& r = ring(queue);
    bool queued = false;
    {
        CMutexLock indexLock(ringIndexLock);
        // Every follow-up a cache probe announced lifts one unit of its ring's
        // hold, queued or not, so a full ring cannot stall the ring for good.
        // Opens, closes and callbacks handed over from a checker ring are not
        // follow-ups.
        if (req.op != FileRequestOp_Open && req.op != FileRequestOp_Close
            && req.op != FileRequestOp_DeferredCallback) {
            i32 held = r.hold.load();
            if (held > 0)
                r.hold.store(held - 1);
        }
        if (!r.full()) {
            FileRequest& slot = r.at(r.write.load());
            req.location = h->location;
            req.mode = h->mode;
            if (req.maskAfter == 0)
                req.maskAfter = file_ring::kAllRings;
            slot = std::move(req);
            if (adoptReference)
                slot.handle.adopt(h);
            else
                slot.handle.assign(h);
            if (slot.op == FileRequestOp_CacheProbe)
                r.hold.fetch_add(static_cast<i32>(reinterpret_cast<std::uintptr_t>(slot.arg)));
            CMutexLock counts(countLock);
            r.write.fetch_add(1);
            pending[h->poolIndex] += 1;
            totalPending += 1;
            if (slot.op != FileRequestOp_CacheProbe && checkerRingsHoldRequests())
                event.set();
            queued = true;
        }
    }
    if (!queued) {
        JN_LOG(2, std::string("file request ring ") + std::to_string(queue) + " is full; a request for "
                + h->path + " failed");
        h->failRead();
    }
    m_progress.notify();
    if (startPass && inProgress.load() == 0)
        process(false);
    return queued;
}

bool FileMgr::enqueueOpen(CFileHandle* handle, u32 queue)
{
    FileRequest req;
    req.op = FileRequestOp_Open;
    return enqueue(queue, handle, req, true, false);
}

bool FileMgr::enqueueCacheProbe(CFileHandle* handle, u32 offset, u32 size, u8* buffer, u32 queue, u32 count)
{
    FileRequest req;
    req.op = FileRequestOp_CacheProbe;
    req.position = offset;
    req.size = size;
    req.buffer = buffer;
    req.arg = reinterpret_cast<void*>(static_cast<std::uintptr_t>(count));
    return enqueue(queue, handle, req, true, false);
}

bool FileMgr::enqueueSeek(CFileHandle* handle, u64 position, u32 queue, FileCallback callback, void* arg, u32 flag,
    bool barrier)
{
    FileRequest req;
    req.op = FileRequestOp_Seek;
    req.position = position;
    if (handle->archiveEntry >= 0) {
        u32 a = static_cast<u32>(handle->archiveEntry) >> 24;
        u32 e = static_cast<u32>(handle->archiveEntry) & 0xFFFFFF;
        if (a < archives.size() && e < archives[a].entries.size())
            req.position += archives[a].entries[e].dataOffset;
    }
    req.callback = callback;
    req.arg = arg;
    req.callbackFlag = flag;
    req.maskAfter = barrier ? file_ring::maskBit(queue) : file_ring::kAllRings;
    return enqueue(queue, handle, req, true, false);
}

bool FileMgr::enqueueRead(CFileHandle* handle, u32 size, u8* buffer, u32 queue, FileCallback callback, void* arg,
    u32 flag)
{
    FileRequest req;
    req.op = FileRequestOp_Read;
    req.size = size;
    req.buffer = buffer;
    req.callback = callback;
    req.arg = arg;
    req.callbackFlag = flag;
    return enqueue(queue, handle, req, false, false);
}

bool FileMgr::enqueueCallback(CFileHandle* handle, u32 queue, FileCallback callback, void* arg, u32 flag)
{
    FileRequest req;
    req.op = FileRequestOp_Callback;
    req.callback = callback;
    req.arg = arg;
    req.callbackFlag = flag;
    return enqueue(queue, handle, req, true, false);
}

void FileMgr::dropPending(CFileHandle* handle)
{
    CMutexLock lock(countLock);
    u32& count = pending[handle->poolIndex];
    if (count > 0)
        count -= 1;
    if (totalPending > 0)
        totalPending -= 1;
}

bool FileMgr::process(bool callerRing)
{
    if (inProgress.load() != 0)
        return false;
    u32 idle = 0;
    if (!processing.compare_exchange_strong(idle, 1))
        return false;
    bool did;
    if (callerRing) {
        did = runRing1();
    } else {
        did = false;
        u32 order[2] = {2, 0};
        for (u32 q : order) {
            bool failed = false;
            if (runCheckerRing(q, failed))
                did = true;
            // A failed read ends the pass: the other ring waits for the next one.
            if (failed)
                break;
        }
    }
    processing.store(0);
    m_progress.notify();
    return did;
}

bool FileMgr::runRing1()
{
    if (!(ringMask.load() & file_ring::maskBit(1)) || inProgress.load() != 0 || ring1.hold.load() != 0)
        return false;
    CMutexLock ringGuard(ring1Lock);
    u32 end;
    {
        CMutexLock indexLock(ringIndexLock);
        end = ring1.write.load();
    }
    inProgress.fetch_or(file_ring::progressBit(1));
    t_inRing1Pass = true;
    bool did = false;
    for (;;) {
        FileRequest cur;
        {
            CMutexLock indexLock(ringIndexLock);
            u32 read = ring1.read.load();
            if (read == end)
                break;
            // Taken out of the ring before it runs, so a cancellation from
            // inside its own callback cannot count it twice.
            cur = std::move(ring1.at(read));
            ring1.at(read) = FileRequest{};
            ring1.read.store(read + 1);
            m_inFlight[1].store(cur.handle.get());
        }
        did = true;
        execute(cur, 1);
        if (cur.callback)
            cur.callback(cur.arg);
        if (cur.handle)
            dropPending(cur.handle.get());
        ringMask.store(cur.maskAfter);
        m_inFlight[1].store(nullptr);
        cur.handle.reset();
    }
    t_inRing1Pass = false;
    inProgress.fetch_and(~file_ring::progressBit(1));
    return did;
}

bool FileMgr::runCheckerRing(u32 queue, bool& failed)
{
    FileRequestRing& r = ring(queue);
    if (!(ringMask.load() & file_ring::maskBit(queue)) || inProgress.load() != 0 || r.hold.load() != 0)
        return false;
    CMutex& guard = ringLock(queue);
    guard.lock();
    FileRequest cur;
    {
        CMutexLock indexLock(ringIndexLock);
        if (r.empty()) {
            guard.unlock();
            return false;
        }
        u32 read = r.read.load();
        cur = std::move(r.at(read));
        r.at(read) = FileRequest{};
        r.read.store(read + 1);
        m_inFlight[queue].store(cur.handle.get());
    }
    inProgress.fetch_or(file_ring::progressBit(queue));
    failed = !execute(cur, queue);

    // Completion. A polling-thread callback moves to ring 1 while the ring lock
    // is held, so detaching a callback (cancelCallback) either sees it here or
    // finds it on ring 1.
    FileCallback callback = cur.callback;
    if (callback && cur.callbackFlag == 0) {
        FileRequest deferred;
        deferred.op = FileRequestOp_DeferredCallback;
        deferred.callback = callback;
        deferred.arg = cur.arg;
        deferred.maskAfter = file_ring::kAllRings;
        if (cur.handle)
            enqueue(1, cur.handle.get(), deferred, false, false);
        callback = nullptr;
    }
    if (cur.handle && cur.op == FileRequestOp_Open)
        cur.handle->state.store(FileHandleState_Open);
    inProgress.fetch_and(~file_ring::progressBit(queue));
    guard.unlock();

    // Outside the ring lock: the callback and the last release may queue or
    // cancel requests of their own, which take the ring locks in their order.
    if (callback)
        callback(cur.arg);
    if (cur.handle)
        dropPending(cur.handle.get());
    ringMask.store(cur.maskAfter);
    m_inFlight[queue].store(nullptr);
    cur.handle.reset();
    return true;
}

bool FileMgr::execute(FileRequest& req, u32 queue)
{
    CFileHandle* h = req.handle.get();
    switch (req.op) {
    case FileRequestOp_Open: {
        h->fd = fileOpen(buildPath(req.location, h->path), openFlagsForMode(req.mode), crt::kCreatePermission);
        if (h->fd < 0)
            JN_LOG(2, std::string("cannot open ") + buildPath(req.location, h->path));
        h->state.store(FileHandleState_Open);
        break;
    }
    case FileRequestOp_Seek: h->position = req.position; break;
    case FileRequestOp_CacheProbe:
        if (g_fileCache
            && g_fileCache->lookup(h->path, h->location, static_cast<u32>(req.position), req.size, req.buffer))
            cancelFollowUps(queue, h, static_cast<u32>(reinterpret_cast<std::uintptr_t>(req.arg)));
        break;
    case FileRequestOp_Read:
    case FileRequestOp_Write: {
        int fd = h->fd;
        if (h->archiveEntry >= 0) {
            u32 a = static_cast<u32>(h->archiveEntry) >> 24;
            fd = a < archives.size() ? archives[a].fd : -1;
        }
        i64 n = req.op == FileRequestOp_Read ? fileReadAt(fd, req.buffer, req.size, h->position)
                                             : fileWriteAt(fd, req.buffer, req.size, h->position);
        // Fewer bytes than asked means the file changed under the request (or
        // the range lies past its end): the buffer's tail would be garbage.
        if (n < 0 || static_cast<u64>(n) < req.size) {
            h->failRead(n < 0 ? static_cast<i32>(n) : -1);
            JN_LOG(2, std::string(req.op == FileRequestOp_Read ? "short read of " : "short write to ") + h->path
                    + " (" + std::to_string(n) + " of " + std::to_string(req.size) + " bytes)");
            return false;
        }
        break;
    }
    case FileRequestOp_Close:
        h->state.store(FileHandleState_Free);
        fileClose(h->fd);
        h->fd = -1;
        break;
    default: break;
    }
    return true;
}

bool FileMgr::cancelSlot(FileRequest& req, RefPtr<CFileHandle>& releaseLater)
{
    if (req.op == FileRequestOp_Empty || req.op == FileRequestOp_Cancelled)
        return false;
    // A callback marked 2 survives; a close must run or the handle never comes back.
    if ((req.op == FileRequestOp_Callback && req.callbackFlag == 2) || req.op == FileRequestOp_Close)
        return false;
    if (req.callback == &decodeStoredRead)
        discardStoredDecodeRequest(req.arg);
    if (req.handle)
        dropPending(req.handle.get());
    releaseLater = std::move(req.handle);
    req.op = FileRequestOp_Cancelled;
    req.maskAfter = file_ring::kAllRings;
    req.callback = nullptr;
    req.arg = nullptr;
    return true;
}

void FileMgr::cancelFollowUps(u32 queue, CFileHandle* handle, u32 count)
{
    // The probe's own reference keeps the handle alive, so the releases here
    // are never the last.
    std::vector<RefPtr<CFileHandle>> later;
    CMutexLock indexLock(ringIndexLock);
    FileRequestRing& r = ring(queue);
    for (u32 c = r.read.load(); c != r.write.load() && count > 0; ++c) {
        FileRequest& req = r.at(c);
        if (req.handle.get() != handle)
            continue;
        later.emplace_back();
        if (cancelSlot(req, later.back()))
            --count;
    }
}

void FileMgr::walkCancel(u32 queue, CFileHandle* handle, bool callbacksOnly, FileCallback only,
    std::vector<RefPtr<CFileHandle>>& later)
{
    CMutexLock ringGuard(ringLock(queue));
    CMutexLock indexLock(ringIndexLock);
    FileRequestRing& r = ring(queue);
    for (u32 c = r.read.load(); c != r.write.load(); ++c) {
        FileRequest& req = r.at(c);
        if (req.handle.get() != handle)
            continue;
        if (callbacksOnly) {
            if (req.callback && (!only || req.callback == only)) {
                req.callback = nullptr;
                req.arg = nullptr;
            }
            continue;
        }
        later.emplace_back();
        cancelSlot(req, later.back());
    }
}

void FileMgr::cancelRequests(CFileHandle* handle)
{
    std::vector<RefPtr<CFileHandle>> later;
    for (u32 q : {1u, 0u, 2u})
        walkCancel(q, handle, false, nullptr, later);
    m_progress.notify();
    // `later` releases outside every lock.
}

void FileMgr::cancelCallback(CFileHandle* handle, FileCallback callback)
{
    std::vector<RefPtr<CFileHandle>> later;
    // The checker rings first: a callback they hand to ring 1 meanwhile is then
    // still found there.
    for (u32 q : {0u, 2u, 1u})
        walkCancel(q, handle, true, callback, later);
}

void FileMgr::abandon(CFileHandle* handle)
{
    for (;;) {
        u64 seen = m_progress.current();
        {
            std::vector<RefPtr<CFileHandle>> later;
            for (u32 q : {0u, 2u, 1u}) {
                walkCancel(q, handle, true, nullptr, later);
                walkCancel(q, handle, false, nullptr, later);
            }
        }
        bool running = m_inFlight[0].load() == handle || m_inFlight[2].load() == handle
            || (m_inFlight[1].load() == handle && !t_inRing1Pass);
        if (!running)
            break;
        m_progress.waitPast(seen, 5);
    }
    // What the last running request handed to ring 1 is cancelled too.
    std::vector<RefPtr<CFileHandle>> later;
    walkCancel(1, handle, true, nullptr, later);
    walkCancel(1, handle, false, nullptr, later);
    m_progress.notify();
}
