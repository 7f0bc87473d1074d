#pragma once
// A worker thread, "AsyncMemoryThread", that runs queued memory fills and
// copies off the main thread, in arrival order, and a count of outstanding
// requests that waitAll waits on.

#include "Core/Memory/AsyncMemoryRequest.h"
#include "Core/Thread/CEventFlag.h"
#include "Core/Thread/CMutex.h"
#include "Core/Types.h"

#include <atomic>
#include <deque>

class CThread;

class CAsyncMemory {
public:
    using FreeFunc = void (*)(void*);

    // Starts the thread; started() tells whether the system created it.
    CAsyncMemory();
    // Stops and joins the thread, then drops the requests it never ran (the
    // sources of uncopied copies marked freeSource are freed).
    ~CAsyncMemory();
    CAsyncMemory(const CAsyncMemory&) = delete;
    CAsyncMemory& operator=(const CAsyncMemory&) = delete;

    // The function that frees a copy's source (jn::memory::free by default).
    void setFreeFunc(FreeFunc fn);
    void queue(const AsyncMemoryRequest& request);
    // Blocks until no counted request is outstanding.
    void waitAll();

    i32 pending() const { return m_pending.load(); }
    bool started() const;

private:
    static unsigned threadMain(void* self);
    void serve();
    void run(const AsyncMemoryRequest& r);

    std::atomic<FreeFunc> m_freeFunc;
    CEventFlag m_event;
    CMutex m_mutex;
    std::deque<AsyncMemoryRequest> m_requests;
    CThread* m_thread = nullptr;
    std::atomic<i32> m_pending{0};
    std::atomic<bool> m_stop{false};
};

// Created by platformInit, deleted by platformShutdown.
extern CAsyncMemory* g_asyncMemory;
