#include "Host/dsound/NotifyHub.h"

#include "Host/win32/Sync.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>

namespace dsound {
namespace {

struct Hub {
    std::mutex mutex;
    std::condition_variable cv;
    unsigned long long generation = 0;
    std::multiset<HANDLE> untaken; // tracked notifications nobody has taken yet
    int busyThreads = 0;           // threads that took one and have not waited again
};

// Never destroyed: stream threads may still end while the process exits.
Hub& hub()
{
    static Hub* h = new Hub;
    return *h;
}

// Marks the calling thread busy after it took a tracked notification; the
// thread's end clears the mark even when it never waits again.
struct BusyMark {
    bool busy = false;
    // Under the hub's mutex.
    void setLocked(Hub& h, bool on)
    {
        if (busy == on)
            return;
        busy = on;
        h.busyThreads += on ? 1 : -1;
        h.cv.notify_all();
    }
    ~BusyMark()
    {
        Hub& h = hub();
        std::lock_guard<std::mutex> lock(h.mutex);
        setLocked(h, false);
    }
};
thread_local BusyMark t_busy;

} // namespace

void fireNotification(HANDLE event, bool tracked)
{
    if (!event)
        return;
    Hub& h = hub();
    std::lock_guard<std::mutex> lock(h.mutex);
    win32::SetEvent(event);
    if (tracked)
        h.untaken.insert(event);
    ++h.generation;
    h.cv.notify_all();
}

DWORD waitForNotifications(DWORD count, const HANDLE* events)
{
    if (count == 0 || !events)
        return win32::WAIT_FAILED;
    Hub& h = hub();
    std::unique_lock<std::mutex> lock(h.mutex);
    t_busy.setLocked(h, false);
    for (;;) {
        for (DWORD i = 0; i < count; ++i) {
            if (win32::WaitForSingleObject(events[i], 0) == win32::WAIT_OBJECT_0) {
                auto it = h.untaken.find(events[i]);
                if (it != h.untaken.end()) {
                    h.untaken.erase(it);
                    t_busy.setLocked(h, true);
                }
                return i;
            }
        }
        unsigned long long seen = h.generation;
        h.cv.wait(lock, [&] { return h.generation != seen; });
    }
}

void waitNotificationsHandled()
{
    Hub& h = hub();
    std::unique_lock<std::mutex> lock(h.mutex);
    h.cv.wait_for(lock, std::chrono::seconds(5), [&] { return h.untaken.empty() && h.busyThreads == 0; });
    // Whatever was never taken (a thread that had already left) must not hold
    // up the next advance.
    h.untaken.clear();
}

} // namespace dsound
