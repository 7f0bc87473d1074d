#pragma once
// The common base of every waitable object behind a HANDLE.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

namespace win32::detail {

class KernelObject {
public:
    // What stands behind a handle, so a call can check it got the right kind cheaply.
    enum class Kind { Mutex, Semaphore, Event, Thread, Other };

    explicit KernelObject(const char* name, Kind kind = Kind::Other);
    virtual ~KernelObject();

    // Waits until the object is signalled and takes it (ownership, a count,
    // an auto-reset); false when `deadline` passed first. A null deadline waits for ever.
    bool wait(const std::chrono::steady_clock::time_point* deadline);
    // A wait of no time: takes the object when that is possible now, and never
    // parks the thread, so a caller may check it in a loop cheaply.
    bool poll();

    void addRef() { m_refs.fetch_add(1, std::memory_order_relaxed); }
    void release();

    const std::string& name() const { return m_name; }
    Kind kind() const { return m_kind; }

protected:
    // Called under m_mutex: true when a waiter may proceed now (and takes the object).
    virtual bool tryTake() = 0;
    // Read without m_mutex: false only when tryTake would surely fail now.
    // A poll that finds it false leaves the lock alone, so a thread checking
    // an object in a loop never makes the thread that signals it wait.
    virtual bool mayTake() const { return true; }
    // Called under m_mutex when the object may have become takeable.
    void wakeWaiters()
    {
        if (m_waiters > 0)
            m_cv.notify_all();
    }
    // For an object only one waiter can take (a released mutex): waking the
    // others would only send them back to sleep.
    void wakeOneWaiter()
    {
        if (m_waiters > 0)
            m_cv.notify_one();
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;

private:
    int m_waiters = 0; // threads blocked in wait(), under m_mutex
    std::atomic<int> m_refs{1};
    std::string m_name;
    Kind m_kind;
};

// The object behind a handle, or null for a null or closed handle.
KernelObject* fromHandle(void* handle);

} // namespace win32::detail
