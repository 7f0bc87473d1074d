#include "Core/Task/TaskMgr.h"

#include "Core/Thread/CMutex.h"

#include <algorithm>
#include <new>

TaskMgr* g_taskMgr = nullptr;

namespace {
// Holds the manager's mutex when it has one (a failed allocation runs unguarded).
class OptionalLock {
public:
    explicit OptionalLock(CMutex* m) : m_mutex(m)
    {
        if (m_mutex)
            m_mutex->lock();
    }
    ~OptionalLock()
    {
        if (m_mutex)
            m_mutex->unlock();
    }
    OptionalLock(const OptionalLock&) = delete;
    OptionalLock& operator=(const OptionalLock&) = delete;

private:
    CMutex* m_mutex;
};
} // namespace

CTask::~CTask()
{
    if (g_taskMgr)
        g_taskMgr->remove(this);
}

void CTask::registerSelf()
{
    if (g_taskMgr)
        g_taskMgr->add(this);
}

TaskMgr::TaskMgr() : m_mutex(new (std::nothrow) CMutex("TaskMgr")) { m_slots.reserve(kInitialSlots); }

TaskMgr::~TaskMgr() { delete m_mutex; }

void TaskMgr::add(CTask* task)
{
    OptionalLock lock(m_mutex);
    // The list grows past its initial slots rather than refuse: a task that
    // was refused would never run, and a deferred release would never happen.
    m_slots.push_back(task);
}

void TaskMgr::remove(CTask* task)
{
    OptionalLock lock(m_mutex);
    // Removals usually come in a row (deferred releases ending together):
    // after the first the list is already in address order.
    if (!std::is_sorted(m_slots.begin(), m_slots.end(), std::less<CTask*>()))
        std::sort(m_slots.begin(), m_slots.end(), std::less<CTask*>());
    size_t lo = 0;
    size_t hi = m_slots.size();
    while (lo < hi) {
        size_t mid = (lo + hi - 1) / 2;
        if (m_slots[mid] == task) {
            m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(mid));
            return;
        }
        if (std::less<CTask*>()(m_slots[mid], task))
            lo = mid + 1;
        else
            hi = mid;
    }
}

void TaskMgr::runAll()
{
    OptionalLock lock(m_mutex);
    std::sort(m_slots.begin(), m_slots.end(), [](CTask* a, CTask* b) { return a->priority() > b->priority(); });
    // A task may delete itself (and so leave m_slots) while the pass runs; the
    // mutex is recursive for this thread, so its removal can take it again.
    std::vector<CTask*> pass(m_slots);
    for (CTask* task : pass)
        task->execute();
}
