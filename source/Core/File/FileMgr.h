#pragma once

#include "Core/File/ArchiveRecord.h"
#include "Core/File/CFileHandle.h"
#include "Core/File/CompletionSignal.h"
#include "Core/File/FileCallback.h"
#include "Core/File/FileRequestRing.h"
#include "Core/File/RefPtr.h"
#include "Core/Pack/CMemPack.h"
#include "Core/Thread/CEventFlag.h"
#include "Core/Thread/CMutex.h"
#include "Core/Thread/CThread.h"
#include "Core/Types.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

// The file manager: the handle pool, the three request rings, the checker
// thread that executes rings 0 and 2, the sixteen memory-pack slots and the
// (dormant) archive index. Ring 1 is executed by whoever polls.
class FileMgr {
public:
    static constexpr u32 kPackSlots = 16;
    static constexpr u32 kMaxNameLength = 255;

    explicit FileMgr(u32 handleCount);
    ~FileMgr();
    FileMgr(const FileMgr&) = delete;
    FileMgr& operator=(const FileMgr&) = delete;

    // Starts FileMgr_CheckerThread.
    void start(i32 archiveSetId);

    void open(RefPtr<CFileHandle>& out, const char* name, u32 location, u32 mode, u32 queue, u32 cachePolicy);
    // A resident handle over `data`, or over its own copy of `copySize` bytes.
    // The caller sets the handle's size.
    void openMemory(RefPtr<CFileHandle>& out, u8* data, u32 copySize);
    void openInPacks(RefPtr<CFileHandle>& out, const char* name, bool takeCopy, i32 slot);
    void openPack(RefPtr<CMemPack>& out, const char* name, u32 location, u32 mode, u32 queue);
    void setPack(CMemPack* pack, u32 slot);
    CMemPack* packAt(u32 slot) const { return slot < kPackSlots ? packs[slot] : nullptr; }

    CFileHandle* allocHandle();
    void freeHandle(CFileHandle* handle);
    bool hasPending(CFileHandle* handle);
    // Executes ring 1 on this thread, refreshes the event and, unless
    // `noRecycle`, resets the handles whose last reference went.
    void poll(bool noRecycle);
    // A handle's last reference went while it was resident: the next poll
    // scans for it. Polls skip the scan while none went.
    void noteReleased() { releasedHandles.fetch_add(1); }
    void requestClose(CFileHandle* handle);
    void cancelRequests(CFileHandle* handle);
    void cancelCallback(CFileHandle* handle, FileCallback callback);
    // Cancels every request of the handle, drops the callbacks of the one that
    // may be executing, and returns once nothing of the handle runs any more, so
    // its buffers can be freed.
    void abandon(CFileHandle* handle);
    bool isStopped() const { return false; }

    i32 findInArchives(const char* name, u32 location);
    static u64 hashName(const char* name);
    // The path the C runtime is given for a name at a location, in a buffer of
    // the calling thread (valid until that thread builds the next path).
    static const char* buildPath(u32 location, const char* name);

    // Queueing. Each returns false (and fails the handle's result) when the ring is full.
    bool enqueueOpen(CFileHandle* handle, u32 queue);
    bool enqueueCacheProbe(CFileHandle* handle, u32 offset, u32 size, u8* buffer, u32 queue, u32 count);
    bool enqueueSeek(CFileHandle* handle, u64 position, u32 queue, FileCallback callback, void* arg, u32 flag,
        bool barrier);
    bool enqueueRead(CFileHandle* handle, u32 size, u8* buffer, u32 queue, FileCallback callback, void* arg,
        u32 flag);
    bool enqueueCallback(CFileHandle* handle, u32 queue, FileCallback callback, void* arg, u32 flag);

    // One processing pass: ring 1 (`callerRing`) or one request of ring 2 and of
    // ring 0. True when it executed anything.
    bool process(bool callerRing);

    // Pending requests of a handle (by pool index) and of all handles.
    u32 pendingOf(const CFileHandle* handle);
    u32 totalPendingCount();
    bool checkerRingsHoldRequests() const { return !ring0.empty() || !ring2.empty(); }
    FileRequestRing& ring(u32 queue) { return queue == 1 ? ring1 : queue == 2 ? ring2 : ring0; }

    // Signalled whenever a request is queued or completes, or a pass ends.
    CompletionSignal& progress() { return m_progress; }

    // The pool.
    std::unique_ptr<CFileHandle[]> handles;
    CFileHandle* freeList = nullptr;
    FileRequestRing ring1;
    FileRequestRing ring0;
    FileRequestRing ring2;
    std::unique_ptr<u32[]> pending;
    u32 totalPending = 0;
    std::atomic<u32> processing{0};
    std::atomic<u32> checkerStepActive{0};
    // Test-only: while set, the checker thread starts no pass, so what a frame
    // queues waits for the frame's end instead of racing the frame's own
    // checks of it (the replay mode sets it for the length of each frame).
    std::atomic<u32> checkerHeld{0};
    std::unique_ptr<CThread> checkerThread;
    u32 running = 0;
    std::vector<ArchiveRecord> archives;
    std::vector<std::string> archiveNames;
    std::atomic<u32> ringMask{0};
    std::atomic<u32> inProgress{0};
    std::atomic<u32> releasedHandles{0};
    CMemPack* packs[kPackSlots] = {};
    i32 archiveSetId = -1;
    CMutex ringIndexLock{"LW_NO_NAME"};
    CMutex countLock{"LW_NO_NAME"};
    CMutex ring1Lock{"LW_NO_NAME"};
    CMutex ring0Lock{"LW_NO_NAME"};
    CMutex ring2Lock{"LW_NO_NAME"};
    CEventFlag event{"FileMgr_EvtFlag", true};
    u32 handleCount = 0;

private:
    friend class FileMgrChecker;

    CMutex& ringLock(u32 queue) { return queue == 1 ? ring1Lock : queue == 2 ? ring2Lock : ring0Lock; }
    // The common enqueue steps; `req` carries the operation's own fields. An
    // adopted reference (the close request) is taken over instead of added.
    bool enqueue(u32 queue, CFileHandle* handle, FileRequest& req, bool startPass, bool adoptReference);
    void refreshEvent();
    void dropPending(CFileHandle* handle);
    bool runRing1();
    // One request of a checker ring; `failed` when it was a read or write that failed.
    bool runCheckerRing(u32 queue, bool& failed);
    // Executes one request on ring `queue`; false for a read or write that failed.
    bool execute(FileRequest& req, u32 queue);
    // A cache probe that hit: the next `count` requests of its handle that follow
    // it in the ring are cancelled.
    void cancelFollowUps(u32 queue, CFileHandle* handle, u32 count);
    // Turns one queued request into a cancelled one; false when it is exempt.
    bool cancelSlot(FileRequest& req, RefPtr<CFileHandle>& releaseLater);
    // Walks one ring under its lock: cancels the handle's requests, or with
    // `callbacksOnly` detaches their callbacks (all of them, or only `only`).
    // References to drop go to `later`, released once no lock is held.
    void walkCancel(u32 queue, CFileHandle* handle, bool callbacksOnly, FileCallback only,
        std::vector<RefPtr<CFileHandle>>& later);

    CompletionSignal m_progress;
    // The handle whose request each ring is executing right now (by queue number).
    std::atomic<CFileHandle*> m_inFlight[3] = {};
    bool m_destroying = false;
};

// The single file manager (made by fileSystemInit) and the checker thread's run flag.
extern FileMgr* g_fileMgr;
extern std::atomic<u8> g_fileCheckerRunning;
