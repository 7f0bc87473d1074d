#include "Core/File/FileMgr.h"

#include "Core/File/FileIo.h"
#include "Core/File/SafeFileName.h"
#include "Core/File/StoredRead.h"
#include "Core/FileCache/CFileCache.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Core/Pack/CMemPack.h"

#include <cstring>
#include <string>

FileMgr* g_fileMgr = nullptr;
std::atomic<u8> g_fileCheckerRunning{0};

namespace {
constexpr u32 kCheckerStackSize = 1048576;
unsigned checkerThreadMain(void* arg);
} // namespace

FileMgr::FileMgr(u32 count)
    : handles(new CFileHandle[count]), pending(new u32[count]()), handleCount(count)
{
    // The last handle is handed out first.
    for (u32 i = 0; i < count; ++i) {
        handles[i].poolIndex = i;
        handles[i].nextFree = freeList;
        freeList = &handles[i];
    }
    event.set();
}

FileMgr::~FileMgr()
{
    // Packs go first, while the checker can still finish a read into one.
    for (CMemPack*& pack : packs) {
        CMemPack* old = pack;
        pack = nullptr;
        if (old)
            old->release();
    }
    m_destroying = true;
    if (running) {
        {
            // Under the lock the checker decides on the event with, so its
            // reset cannot swallow this wake-up.
            CMutexLock lock(countLock);
            g_fileCheckerRunning.store(0);
            event.set();
        }
        m_progress.notify();
        checkerThread->join();
        checkerThread.reset();
        running = 0;
    }
    // Requests still queued are dropped with their references.
    std::vector<RefPtr<CFileHandle>> later;
    for (u32 q = 0; q < 3; ++q) {
        FileRequestRing& r = ring(q);
        for (u32 i = 0; i < FileRequestRing::kSlots; ++i) {
            FileRequest& req = r.slots[i];
            if (req.op != FileRequestOp_Cancelled && req.callback == &decodeStoredRead)
                discardStoredDecodeRequest(req.arg);
            if (req.handle)
                later.push_back(std::move(req.handle));
            req = FileRequest{};
        }
    }
    later.clear();
    // Handles over pack bytes let go of their packs while this manager can
    // still close the packs' own handles.
    for (u32 i = 0; i < handleCount; ++i) {
        if (CMemPack* pack = handles[i].heldPack) {
            handles[i].heldPack = nullptr;
            pack->release();
        }
    }
    for (u32 i = 0; i < handleCount; ++i) {
        if (handles[i].fd >= 0) {
            fileClose(handles[i].fd);
            handles[i].fd = -1;
        }
    }
    for (ArchiveRecord& a : archives) {
        if (a.fd >= 0)
            fileClose(a.fd);
    }
}

void FileMgr::start(i32 setId)
{
    if (checkerThread) {
        checkerThread.reset();
        running = 0;
    }
    ringMask.store(file_ring::kAllRings);
    g_fileCheckerRunning.store(1);
    checkerThread = std::make_unique<CThread>(&checkerThreadMain, this, kCheckerStackSize, true,
        "FileMgr_CheckerThread");
    running = checkerThread->started() ? 1 : 0;
    archiveSetId = setId;
}

CFileHandle* FileMgr::allocHandle()
{
    CMutexLock lock(countLock);
    CFileHandle* h = freeList;
    if (!h)
        return nullptr;
    freeList = h->nextFree;
    h->nextFree = nullptr;
    h->position = 0;
    h->storedSize = 0;
    return h;
}

void FileMgr::freeHandle(CFileHandle* handle)
{
    if (!handle)
        return;
    CMutexLock lock(countLock);
    handle->nextFree = freeList;
    freeList = handle;
}

bool FileMgr::hasPending(CFileHandle* handle)
{
    CMutexLock lock(countLock);
    u32& count = pending[handle->poolIndex];
    if (count != 0 && totalPending == 0)
        count = 0;
    return count != 0;
}

u32 FileMgr::pendingOf(const CFileHandle* handle)
{
    CMutexLock lock(countLock);
    return pending[handle->poolIndex];
}

u32 FileMgr::totalPendingCount()
{
    CMutexLock lock(countLock);
    return totalPending;
}

void FileMgr::poll(bool noRecycle)
{
    process(true);
    refreshEvent();
    // A handle released after the exchange counts again and is found by the
    // next poll at the latest.
    if (noRecycle || releasedHandles.exchange(0) == 0)
        return;
    for (u32 i = 0; i < handleCount; ++i) {
        CFileHandle& h = handles[i];
        if (h.recyclePending.load()) {
            h.clear();
            freeHandle(&h);
        }
    }
}

void FileMgr::refreshEvent()
{
    CMutexLock lock(countLock);
    if (checkerRingsHoldRequests())
        event.set();
}

void FileMgr::open(RefPtr<CFileHandle>& out, const char* name, u32 location, u32 mode, u32 queue, u32 cachePolicy)
{
    out.reset();
    if (location > 4)
        return;
    if (!isSafeFileName(name, kMaxNameLength)) {
        JN_LOG(2, std::string("refused file name \"") + (name ? name : "(null)")
                + "\": names stay relative to the game folder, without \"..\" or backslashes");
        return;
    }
    CFileHandle* h = allocHandle();
    if (!h) {
        JN_LOG(2, std::string("no free file handle to open ") + name);
        return;
    }
    if (cachePolicy == 0 && (mode == 1 || mode == 4) && g_fileCache)
        g_fileCache->add(name, location);

    i32 entry = findInArchives(name, location);
    if (entry >= 0 && mode == 1) {
        const ArchiveEntry& e = archives[static_cast<u32>(entry) >> 24].entries[static_cast<u32>(entry) & 0xFFFFFF];
        h->archiveEntry = entry;
        h->storedCompressed = e.unpackedSize != 0 ? 1 : 0;
        h->size = e.unpackedSize != 0 ? e.unpackedSize : e.storedSize;
        h->storedSize = e.storedSize;
        h->location = location;
        h->mode = mode;
        h->cachePolicy = cachePolicy;
        std::strncpy(h->path, name, CFileHandle::kPathSize - 1);
        h->state.store(FileHandleState_Open);
        out.assign(h);
        return;
    }

    FileStat st;
    u32 openLocation = location;
    if (fileStat(buildPath(location, name), &st) == 0) {
        h->size = static_cast<u32>(st.size);
    } else if (mode == 1) {
        // Data sometimes names a file by its bare name; it is still relative
        // and checked above, so it cannot leave the working folder.
        if (fileStat(name, &st) == 0) {
            h->size = static_cast<u32>(st.size);
            openLocation = 4;
        } else {
            h->clear();
            freeHandle(h);
            return;
        }
    } else {
        h->size = 0;
    }

    h->state.store(FileHandleState_OpenPending);
    std::strncpy(h->path, name, CFileHandle::kPathSize - 1);
    h->path[CFileHandle::kPathSize - 1] = '\0';
    h->archiveEntry = -1;
    h->fd = -1;
    h->location = openLocation;
    h->mode = mode;
    h->cachePolicy = cachePolicy;
    h->storedCompressed = 0;
    // The holder's reference comes first: the open may complete (and drop the
    // request's reference) before this returns.
    out.assign(h);
    enqueueOpen(h, queue);
    refreshEvent();
    if (queue == 1)
        h->wait();
}

void FileMgr::openMemory(RefPtr<CFileHandle>& out, u8* data, u32 copySize)
{
    out.reset();
    CFileHandle* h = allocHandle();
    if (!h) {
        JN_LOG(2, "no free file handle for a memory block");
        return;
    }
    if (copySize > 0) {
        h->data = static_cast<u8*>(jn::memory::alloc(copySize, 16));
        if (!h->data) {
            JN_LOG(2, "no memory to copy a memory block into a file handle");
            h->clear();
            freeHandle(h);
            return;
        }
        if (data)
            std::memcpy(h->data, data, copySize);
        h->ownsBuffer = 1;
    } else {
        h->data = data;
    }
    h->fd = -1;
    h->archiveEntry = -1;
    h->state.store(FileHandleState_Resident);
    out.assign(h);
}

void FileMgr::openInPacks(RefPtr<CFileHandle>& out, const char* name, bool takeCopy, i32 slot)
{
    out.reset();
    CMemPack* found = nullptr;
    if (slot >= 0) {
        CMemPack* p = packAt(static_cast<u32>(slot));
        if (p && p->contains(name))
            found = p;
    } else {
        for (CMemPack* p : packs) {
            if (p && p->contains(name)) {
                found = p;
                break;
            }
        }
    }
    if (!found)
        return;
    openMemory(out, found->dataByName(name), takeCopy ? found->sizeByName(name) : 0);
    // A handle over the pack's own bytes keeps the pack alive, so replacing the
    // slot cannot pull the memory from under it.
    if (out && !out->ownsBuffer)
        out->holdPack(found);
}

void FileMgr::openPack(RefPtr<CMemPack>& out, const char* name, u32 location, u32 mode, u32 queue)
{
    out.reset();
    RefPtr<CFileHandle> file;
    open(file, name, location, mode, queue, 2);
    if (!file)
        return;
    out.assign(new CMemPack(file, queue));
}

void FileMgr::setPack(CMemPack* pack, u32 slot)
{
    if (slot >= kPackSlots)
        return;
    if (pack)
        pack->addRef();
    CMemPack* old = packs[slot];
    packs[slot] = pack;
    if (old)
        old->release();
}

void FileMgr::requestClose(CFileHandle* h)
{
    if (h->archiveEntry >= 0) {
        // Archive entries share the archive's descriptor: nothing to close. The
        // reference release() took back is the last one.
        h->state.store(FileHandleState_Free);
        h->release();
        return;
    }
    cancelRequests(h);
    h->state.store(FileHandleState_Closing);
    if (!m_destroying) {
        FileRequest req;
        req.op = FileRequestOp_Close;
        // The close request takes over the reference release() took back.
        if (enqueue(0, h, req, true, true))
            return;
    }
    // No checker any more, or no room on ring 0: close here.
    h->state.store(FileHandleState_Free);
    fileClose(h->fd);
    h->fd = -1;
    h->release();
}

namespace {

unsigned checkerThreadMain(void* arg)
{
    auto* mgr = static_cast<FileMgr*>(arg);
    mgr->event.wait();
    while (g_fileCheckerRunning.load()) {
        bool did = false;
        mgr->ring0Lock.lock();
        if (!mgr->processing.load() && !mgr->checkerStepActive.load() && !mgr->checkerHeld.load()) {
            mgr->checkerStepActive.store(1);
            mgr->ring0Lock.unlock();
            did = mgr->process(false);
            mgr->ring0Lock.lock();
            mgr->checkerStepActive.store(0);
        }
        mgr->ring0Lock.unlock();
        u64 seen = mgr->progress().current();
        bool work;
        {
            CMutexLock lock(mgr->countLock);
            work = mgr->checkerRingsHoldRequests();
            if (work || !g_fileCheckerRunning.load())
                mgr->event.set();
            else
                mgr->event.reset();
        }
        // Work that is held back (a barrier, a hold count, a pass on another
        // thread) is retried when something moves rather than in a busy loop.
        if (work && !did)
            mgr->progress().waitPast(seen, 5);
        mgr->event.wait();
    }
    return 0;
}

} // namespace
