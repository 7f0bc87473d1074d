/*
 * Runs Win32-style threads on pthreads. _beginthreadex makes a reference-counted Thread object,
 * hands it out as the handle and starts a detached pthread in Thread::run, which holds back while
 * the object is suspended, calls the entry and then records the exit code. Since the pthread is
 * detached, its end is learned from the object and not by joining. ResumeThread and
 * GetExitCodeThread turn the handle back into the object and check its kind first.
 */
#include "Host/win32/Thread.h"

#include "Host/host/Clock.h"
#include "Host/win32/KernelObject.h"
#include "Host/win32/Sync.h"

#include <atomic>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace win32 {
namespace {

std::atomic<int> g_failThreadCreations{0};

// Stacks the original sized for a 32-bit program (1024 bytes in places) are
// far below what this system and the sanitizers need; a requested size is a minimum.
#if defined(VW_SANITIZED)
constexpr size_t kMinimumStack = 4u << 20;
#else
constexpr size_t kMinimumStack = 512u << 10;
#endif

class Thread final : public detail::KernelObject {
public:
    Thread(ThreadEntry entry, void* arg, bool suspended)
        : KernelObject("thread", Kind::Thread), m_entry(entry), m_arg(arg), m_suspended(suspended)
    {
    }

    static void* run(void* self)
    {
        auto* t = static_cast<Thread*>(self);
        {
            std::unique_lock<std::mutex> lock(t->m_mutex);
            // The predicate covers a resume() that came before this thread got here, as well as
            // spurious wake-ups.
            t->m_cv.wait(lock, [t] { return !t->m_suspended; });
        }
        // Called without the mutex, so resume() and exitCode() don't block while the entry runs.
        unsigned code = t->m_entry(t->m_arg);
        {
            std::lock_guard<std::mutex> lock(t->m_mutex);
            t->m_exitCode = code;
            t->m_finished = true;
            t->wakeWaiters();
        }
        t->release(); // the thread's own reference
        return nullptr;
    }

    DWORD resume()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Suspension is a flag and not a count: a second resume in a row returns 0.
        DWORD previous = m_suspended ? 1 : 0;
        m_suspended = false;
        m_cv.notify_all(); // the new thread waits on the condition itself, outside wait()
        return previous;
    }

    bool exitCode(DWORD* code)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_finished)
            return false;
        *code = m_exitCode;
        return true;
    }

protected:
    // Leaves the flag set, so one finished thread can satisfy any number of waits.
    bool tryTake() override { return m_finished; }

private:
    ThreadEntry m_entry;
    void* m_arg;
    bool m_suspended;
    bool m_finished = false;
    DWORD m_exitCode = 0;
};

Thread* asThread(HANDLE h)
{
    detail::KernelObject* o = detail::fromHandle(h);
    return o && o->kind() == detail::KernelObject::Kind::Thread ? static_cast<Thread*>(o) : nullptr;
}

} // namespace

HANDLE _beginthreadex(void*, unsigned stackSize, ThreadEntry entry, void* arg, unsigned flags, unsigned* threadId)
{
    int n = g_failThreadCreations.load();
    while (n > 0) {
        // A failed exchange reloads n, so each creation that fails here uses up exactly one of the
        // count.
        if (g_failThreadCreations.compare_exchange_weak(n, n - 1)) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
    }
    if (!entry)
        return nullptr;
    auto* t = new Thread(entry, arg, (flags & CREATE_SUSPENDED) != 0);
    t->addRef(); // one for the handle, one for the running thread

    pthread_attr_t attr;
    pthread_attr_init(&attr);
    if (stackSize != 0) {
        size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        size_t size = stackSize < kMinimumStack ? kMinimumStack : stackSize;
        // Rounds up to whole pages: with 4096-byte pages, 600000 becomes 147 pages, or 602112
        // bytes.
        size = (size + page - 1) / page * page;
        pthread_attr_setstacksize(&attr, size);
    }
    pthread_t id;
    int rc = pthread_create(&id, &attr, &Thread::run, t);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        // No thread will run to give back its own reference, so both are dropped here.
        t->release();
        t->release();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    pthread_detach(id);
    if (threadId)
        *threadId = static_cast<unsigned>(id);
    return static_cast<detail::KernelObject*>(t);
}

DWORD ResumeThread(HANDLE thread)
{
    auto* t = asThread(thread);
    return t ? t->resume() : static_cast<DWORD>(-1);
}

BOOL GetExitCodeThread(HANDLE thread, DWORD* exitCode)
{
    auto* t = asThread(thread);
    if (!t || !exitCode)
        return FALSE;
    if (!t->exitCode(exitCode))
        *exitCode = 259; // STILL_ACTIVE
    return TRUE;
}

void Sleep(DWORD milliseconds)
{
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    // Widened before multiplying: 5000 ms is 5,000,000,000 ns, which does not fit in 32 bits.
    host::sleepForNs(static_cast<std::int64_t>(milliseconds) * 1'000'000);
}

} // namespace win32

namespace host::test {

void failNextThreadCreations(int count) { win32::g_failThreadCreations.store(count); }

} // namespace host::test
