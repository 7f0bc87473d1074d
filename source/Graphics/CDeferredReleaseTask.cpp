/*
 * Delays a graphics resource's release by a countdown that each task run lowers. Besides
 * registering with the task manager, tasks link themselves into a list headed by g_pending, so
 * flushAll can finish them early.
 */
#include "Graphics/CDeferredReleaseTask.h"

#include "Graphics/CGraResource.h"

namespace {
// Releases are made and run on the main thread only.
CDeferredReleaseTask* g_pending = nullptr;
} // namespace

CDeferredReleaseTask::CDeferredReleaseTask(CGraResource* r) : CTask(kPriority), resource(r)
{
    m_nextPending = g_pending;
    if (g_pending)
        g_pending->m_prevPending = this;
    g_pending = this;
    registerSelf();
}

CDeferredReleaseTask::~CDeferredReleaseTask()
{
    if (m_prevPending)
        m_prevPending->m_nextPending = m_nextPending;
    else if (g_pending == this)
        g_pending = m_nextPending;
    if (m_nextPending)
        m_nextPending->m_prevPending = m_prevPending;
}

void CDeferredReleaseTask::execute()
{
    // From 10, nine runs return here with 9 down to 1 left; the tenth reaches 0 and finishes.
    if (--countdown > 0)
        return;
    finish();
}

void CDeferredReleaseTask::finish()
{
    resource->releaseData();
    if (g_graReturnToPool)
        g_graReturnToPool(resource);
    // The destructors unlink and unregister the task; no member may be touched after this.
    delete this;
}

void CDeferredReleaseTask::flushAll()
{
    while (g_pending)
        g_pending->finish();
}
