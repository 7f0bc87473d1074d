#pragma once

#include "Core/File/FileCallback.h"
#include "Core/File/FileHandleState.h"
#include "Core/Types.h"

#include <atomic>

// The one object through which a file is read: a loose file that the file
// manager opens and reads on its request rings, or a block of memory that is
// resident from the start. Handles live in the file manager's pool and are held
// through RefPtr<CFileHandle>.
//
// Fields that the executing thread (the checker thread or a polling thread)
// writes while holders read them are atomic; the rest are written before the
// requests that use them are queued.
class CMemPack;
struct BlockDecodeRequest;

class CFileHandle {
public:
    static constexpr u32 kPathSize = 768;

    CFileHandle();
    ~CFileHandle();
    CFileHandle(const CFileHandle&) = delete;
    CFileHandle& operator=(const CFileHandle&) = delete;

    void addRef();
    void release();
    // True while requests of the handle are queued or executing.
    bool isBusy();

    // Reads the whole content into `data` (into `buffer` when given, else a new
    // block of `size` bytes that the handle owns when `ownsBuffer`). `callback`
    // runs on the polling thread once the data is in. With queue 1 the call
    // returns when the read is done.
    bool readAll(u32 queue, bool ownsBuffer, FileCallback callback, void* arg, u8* buffer);
    // Reads the stored (compressed) bytes into `storedData`; the file cache's read.
    bool readStored(u32 queue, FileCallback callback, void* arg);
    // Reads `size` content bytes from `offset` into `destination`. A range
    // outside the content is refused (false) without queueing anything.
    bool readRange(u8* destination, u32 offset, u32 size, u32 queue, FileCallback callback, void* arg);
    // Queues `callback(arg)` behind the handle's earlier requests on ring `queue`
    // (flag 0: it runs on the polling thread; non-zero: on the executing thread;
    // 2: it survives a cancellation). A resident handle runs it at once.
    void queueCallback(u32 queue, FileCallback callback, void* arg, u32 flag);
    // Polls the file manager until the handle's requests are done or the
    // platform quits.
    void wait();
    // Frees the buffers, clears the handle and gives it back to the pool.
    void reset();
    // reset() without giving the handle back (the pool does that itself).
    void clear();
    // A resident handle over a pack's bytes keeps the pack alive until reset.
    void holdPack(CMemPack* pack);

    // Records a failed read or decode (a negative result).
    void failRead(i32 code = -1) { result.store(code < 0 ? code : -1); }
    u32 getState() const { return state.load(); }
    i32 getResult() const { return result.load(); }
    u32 getRefCount() const { return refCount.load(); }

    int fd = -1;
    std::atomic<u8> recyclePending{0};
    u8 ownsBuffer = 0;
    u8 storedCompressed = 0;
    std::atomic<i32> result{0};
    i32 archiveEntry = -1;
    std::atomic<u32> refCount{0};
    u32 size = 0;
    u8* data = nullptr;
    std::atomic<u32> state{FileHandleState_Free};
    u32 location = 0;
    u32 mode = 0;
    u32 cachePolicy = 0;
    u32 poolIndex = 0;
    char path[kPathSize] = {};
    u64 position = 0;
    u8* storedData = nullptr;
    u32 storedSize = 0;
    std::atomic<u8> cached{0};
    CFileHandle* nextFree = nullptr;
    CMemPack* heldPack = nullptr;

private:
    // The decode of [offset, offset + size) into destination from a fresh copy
    // of the stored bytes; null (logged) when memory runs out.
    BlockDecodeRequest* newDecodeRequest(u8* destination, u32 offset, u32 size);
    // Queues the seek and read of the whole stored form with the block decoder
    // as the read's completion.
    void queueStoredDecode(BlockDecodeRequest* req, u32 queue);
    // After a synchronous wait: a read the platform's quit left queued is
    // cancelled (so nothing writes into the buffer later) and reported failed.
    bool finishSync(u32 queue);
    // Starts a new read operation: an idle handle forgets the result of its last one.
    void beginRead();
};
