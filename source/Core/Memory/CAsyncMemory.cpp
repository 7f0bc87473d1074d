/*
 * Runs queued fills and copies on one worker thread. queue appends under m_mutex and sets m_event;
 * serve wakes, takes requests one by one and runs them outside the lock, so callers can go on
 * queueing during a long copy. m_pending tracks the counted requests for waitAll.
 */
#include "Core/Memory/CAsyncMemory.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "Core/Thread/CThread.h"

#include <cstring>

CAsyncMemory* g_asyncMemory = nullptr;

namespace {
constexpr u32 kStackSize = 1024;
}

CAsyncMemory::CAsyncMemory() : m_freeFunc(&jn::memory::free)
{
    m_event.reset();
    m_thread = new CThread(&CAsyncMemory::threadMain, this, kStackSize, true, "AsyncMemoryThread");
}

CAsyncMemory::~CAsyncMemory()
{
    // The flag is set before the event, so the woken thread finds it.
    m_stop = true;
    m_event.set();
    m_thread->join();
    delete m_thread;
    // What the thread never ran: a copy that owned its source still frees it.
    FreeFunc freeFunc = m_freeFunc.load();
    for (const AsyncMemoryRequest& r : m_requests) {
        if (r.kind == AsyncMemoryRequest::kCopy && r.freeSource && r.src)
            freeFunc(const_cast<void*>(r.src));
    }
}

bool CAsyncMemory::started() const { return m_thread->started(); }

void CAsyncMemory::setFreeFunc(FreeFunc fn) { m_freeFunc = fn; }

void CAsyncMemory::queue(const AsyncMemoryRequest& request)
{
    {
        CMutexLock lock(m_mutex);
        m_requests.push_back(request);
        // Counted under the lock, before the worker can take the request, so its decrement cannot
        // come first.
        if (request.counted)
            m_pending.fetch_add(1);
    }
    m_event.set();
}

void CAsyncMemory::waitAll()
{
    // The atomic wait returns when the count differs from n; the loop reloads it until it is 0.
    for (i32 n = m_pending.load(); n != 0; n = m_pending.load())
        m_pending.wait(n);
}

unsigned CAsyncMemory::threadMain(void* self)
{
    static_cast<CAsyncMemory*>(self)->serve();
    return 0;
}

void CAsyncMemory::serve()
{
    for (;;) {
        m_event.wait();
        if (m_stop.load())
            return;
        // The stop is not looked at in here: once draining has begun, the queue is emptied first.
        for (;;) {
            AsyncMemoryRequest r;
            {
                CMutexLock lock(m_mutex);
                if (m_requests.empty())
                    break;
                r = m_requests.front();
                m_requests.pop_front();
            }
            run(r);
            // Lowered only after run, so a count of 0 means the memory has been written.
            if (r.counted) {
                CMutexLock lock(m_mutex);
                m_pending.fetch_sub(1);
            }
            m_pending.notify_all();
        }
        m_event.reset();
        // A request (or the stop) that came between the last look and the
        // reset set the event before the reset cleared it: set it again.
        CMutexLock lock(m_mutex);
        if (!m_requests.empty() || m_stop.load())
            m_event.set();
    }
}

void CAsyncMemory::run(const AsyncMemoryRequest& r)
{
    if (r.kind == AsyncMemoryRequest::kFill) {
        std::memset(r.dst, r.fillValue, r.size);
    } else if (r.kind == AsyncMemoryRequest::kCopy) {
        // memcpy requires that source and destination do not overlap.
        std::memcpy(r.dst, r.src, r.size);
        if (r.freeSource)
            m_freeFunc.load()(const_cast<void*>(r.src));
    }
}
