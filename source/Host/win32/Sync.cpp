/*
 * Implements waitable objects on one shared base: each kind supplies a rule for taking it, and the
 * base supplies the blocking, timed and polling waits around that rule. Handles are pointers to
 * the base, checked by kind before an operation that suits one kind only. State changes are made
 * under the object's mutex and then wake waiters, which try to take the object again. Objects are
 * reference counted, so closing a handle during a wait does not destroy the object under the
 * waiter. The last error is kept per thread.
 */
#include "Host/win32/Sync.h"

#include "Host/win32/KernelObject.h"

#include <atomic>
#include <thread>

namespace win32 {
namespace {

thread_local DWORD t_lastError = ERROR_SUCCESS;
std::atomic<int> g_failSyncCreations{0};
// Counted in the base constructor and destructor, so every kind of object is included.
std::atomic<int> g_liveObjects{0};

bool injectedFailure()
{
    int n = g_failSyncCreations.load();
    // A failed exchange reloads n, so racing creators each use up a separate failure and the count
    // does not go below zero.
    while (n > 0) {
        if (g_failSyncCreations.compare_exchange_weak(n, n - 1))
            return true;
    }
    return false;
}

class Mutex final : public detail::KernelObject {
public:
    Mutex(const char* name, bool owned) : KernelObject(name, Kind::Mutex)
    {
        if (owned) {
            // The creator starts with one level of ownership and owes one release for it.
            m_owner = std::this_thread::get_id();
            m_count = 1;
        }
    }
    bool release()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Only the owning thread may release; a free mutex refuses as well.
        if (m_count == 0 || m_owner != std::this_thread::get_id())
            return false;
        // After two takes the count is 2: the first release leaves 1 and keeps the owner, the
        // second frees the mutex and wakes a waiter.
        if (--m_count == 0) {
            m_owner = std::thread::id();
            wakeOneWaiter();
        }
        return true;
    }

protected:
    // Runs with m_mutex held by wait or poll, as do the other kinds' versions, so it must not lock
    // it again.
    bool tryTake() override
    {
        auto self = std::this_thread::get_id();
        if (m_count == 0 || m_owner == self) {
            m_owner = self;
            ++m_count;
            return true;
        }
        return false;
    }

private:
    std::thread::id m_owner;
    unsigned m_count = 0;
};

class Semaphore final : public detail::KernelObject {
public:
    Semaphore(const char* name, LONG initial, LONG maximum) : KernelObject(name, Kind::Semaphore), m_count(initial), m_max(maximum) {}
    bool release(LONG n, LONG* previous)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Filled in before the check, so a refused release reports the count too.
        if (previous)
            *previous = m_count;
        // Written as a subtraction so that the sum cannot overflow. With maximum 3 and count 2,
        // releasing 2 compares 2 > 1 and is refused with the count unchanged.
        if (n <= 0 || m_count > m_max - n)
            return false;
        m_count += n;
        // Several units may have been added; waiters that find none left go back to sleep.
        wakeWaiters();
        return true;
    }

protected:
    bool tryTake() override
    {
        if (m_count > 0) {
            --m_count;
            return true;
        }
        return false;
    }

private:
    LONG m_count;
    LONG m_max;
};

class Event final : public detail::KernelObject {
public:
    Event(const char* name, bool manual, bool initial) : KernelObject(name, Kind::Event), m_manual(manual), m_set(initial) {}
    void set(bool on)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_set.store(on, std::memory_order_release);
        if (on)
            wakeWaiters();
    }

protected:
    bool tryTake() override
    {
        if (!m_set.load(std::memory_order_relaxed))
            return false;
        // An auto-reset event is used up by the wait that takes it, so one set lets one waiter
        // through; a manual one stays set until reset.
        if (!m_manual)
            m_set.store(false, std::memory_order_relaxed);
        return true;
    }
    // Only a hint, read without the lock; poll still confirms it with tryTake under the lock.
    bool mayTake() const override { return m_set.load(std::memory_order_acquire); }

private:
    bool m_manual;
    // Changed under m_mutex only; atomic so that a poll can look without it.
    std::atomic<bool> m_set;
};

template <class T, detail::KernelObject::Kind K>
T* as(HANDLE h)
{
    detail::KernelObject* o = detail::fromHandle(h);
    // Null for a null handle or for an object of another kind; the handle must still be open, as
    // its kind is read from the object.
    return o && o->kind() == K ? static_cast<T*>(o) : nullptr;
}

} // namespace

namespace detail {

KernelObject::KernelObject(const char* name, Kind kind) : m_name(name ? name : ""), m_kind(kind)
{
    g_liveObjects.fetch_add(1);
}

KernelObject::~KernelObject() { g_liveObjects.fetch_sub(1); }

void KernelObject::release()
{
    // The thread that drops the last reference deletes the object; acquire-release ordering makes
    // the other threads' earlier writes visible to it first.
    if (m_refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

bool KernelObject::wait(const std::chrono::steady_clock::time_point* deadline)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Rechecked after every wake, since another thread may have taken the object first or the wake
    // may be spurious. The deadline is absolute, so repeated wakes do not lengthen the wait.
    while (!tryTake()) {
        ++m_waiters;
        bool timedOut = false;
        if (!deadline)
            m_cv.wait(lock);
        else
            timedOut = m_cv.wait_until(lock, *deadline) == std::cv_status::timeout;
        --m_waiters;
        // One last try, because the object may have become free between the timeout and getting
        // the lock back.
        if (timedOut)
            return tryTake();
    }
    return true;
}

bool KernelObject::poll()
{
    // Lets a poll of an unset event return without touching the mutex.
    if (!mayTake())
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    return tryTake();
}

KernelObject* fromHandle(void* handle) { return static_cast<KernelObject*>(handle); }

} // namespace detail

HANDLE CreateMutexA(void*, BOOL initialOwner, const char* name)
{
    if (injectedFailure()) {
        t_lastError = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    t_lastError = ERROR_SUCCESS;
    // Converted to the base before it becomes a HANDLE, because fromHandle casts the raw pointer
    // straight back to the base. The name is not looked up: two creations with one name give two
    // separate objects.
    return static_cast<detail::KernelObject*>(new Mutex(name, initialOwner != FALSE));
}

BOOL ReleaseMutex(HANDLE mutex)
{
    Mutex* m = as<Mutex, detail::KernelObject::Kind::Mutex>(mutex);
    if (!m || !m->release()) {
        t_lastError = m ? ERROR_NOT_OWNER : ERROR_INVALID_HANDLE;
        return FALSE;
    }
    return TRUE;
}

HANDLE CreateSemaphoreA(void*, LONG initialCount, LONG maximumCount, const char* name)
{
    // Bad counts report the same error as an injected failure, and an injected failure is used up
    // even when the counts are bad.
    if (injectedFailure() || maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
        t_lastError = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    t_lastError = ERROR_SUCCESS;
    return static_cast<detail::KernelObject*>(new Semaphore(name, initialCount, maximumCount));
}

BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LONG* previousCount)
{
    Semaphore* s = as<Semaphore, detail::KernelObject::Kind::Semaphore>(semaphore);
    if (!s) {
        t_lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    if (!s->release(releaseCount, previousCount)) {
        t_lastError = ERROR_TOO_MANY_POSTS;
        return FALSE;
    }
    return TRUE;
}

HANDLE CreateEventA(void*, BOOL manualReset, BOOL initialState, const char* name)
{
    if (injectedFailure()) {
        t_lastError = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    t_lastError = ERROR_SUCCESS;
    return static_cast<detail::KernelObject*>(new Event(name, manualReset != FALSE, initialState != FALSE));
}

BOOL SetEvent(HANDLE event)
{
    Event* e = as<Event, detail::KernelObject::Kind::Event>(event);
    if (!e)
        return FALSE;
    e->set(true);
    return TRUE;
}

BOOL ResetEvent(HANDLE event)
{
    Event* e = as<Event, detail::KernelObject::Kind::Event>(event);
    if (!e)
        return FALSE;
    e->set(false);
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds)
{
    detail::KernelObject* o = detail::fromHandle(object);
    if (!o) {
        t_lastError = ERROR_INVALID_HANDLE;
        return WAIT_FAILED;
    }
    // Keeps the object alive if another thread closes the handle during the wait.
    o->addRef();
    bool taken;
    if (milliseconds == INFINITE) {
        taken = o->wait(nullptr);
    } else if (milliseconds == 0) {
        // Zero never sleeps on the condition variable; it makes one attempt at most.
        taken = o->poll();
    } else {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        taken = o->wait(&deadline);
    }
    o->release();
    return taken ? WAIT_OBJECT_0 : WAIT_TIMEOUT;
}

BOOL CloseHandle(HANDLE object)
{
    detail::KernelObject* o = detail::fromHandle(object);
    if (!o) {
        t_lastError = ERROR_INVALID_HANDLE;
        return FALSE;
    }
    // Drops one reference only; a thread still waiting holds its own.
    o->release();
    return TRUE;
}

DWORD GetLastError() { return t_lastError; }
void SetLastError(DWORD error) { t_lastError = error; }

const char* objectName(HANDLE object)
{
    detail::KernelObject* o = detail::fromHandle(object);
    // The pointer belongs to the object and is valid only while the object lives.
    return o ? o->name().c_str() : "";
}

} // namespace win32

namespace host::test {

void failNextSyncCreations(int count) { win32::g_failSyncCreations.store(count); }
int liveKernelObjects() { return win32::g_liveObjects.load(); }

} // namespace host::test
