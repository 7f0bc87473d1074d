#include "Pixie/PixieMgr.h"

#include "Core/App/PlatformGlobals.h"
#include "Core/Memory/juniper/base/jnLog.h"
#include "Pixie/PixieElement.h"
#include "Pixie/PixieElementHolder.h"
#include "Pixie/PixieEventWait.h"
#include "Pixie/PixieFileBytes.h"
#include "Pixie/PixiePartDrawPrograms.h"
#include "Pixie/PixieResource.h"

#include <algorithm>
#include <new>

PixieMgr::PixieMgr(u32 stackSize, u32 instanceCount, u32)
{
    pixieCreatePrograms();
    pool.reset(new (std::nothrow) PixieInstance[instanceCount]);
    if (!pool)
        return;
    m_phaseList.reset(new (std::nothrow) PixieInstance*[instanceCount]);
    if (!m_phaseList) {
        pool.reset();
        return;
    }
    poolCount = instanceCount;
    for (u32 i = 0; i < instanceCount; ++i) {
        pool[i].manager = this;
        pushFront(freeHead, &pool[i]);
    }
    for (u32 i = 0; i < kWorkerCount; ++i) {
        auto* w = new PixieWorkerRecord();
        w->manager = this;
        // Set from the start, so that a wait before the first phase does not block.
        w->done.set();
        w->start.reset();
        w->index = i;
        workers[i] = w;
        threads[i] = std::make_unique<CThread>(&pixieWorker, w, stackSize, true, "PixieThread");
    }
}

PixieMgr::~PixieMgr()
{
    stopWorkers();
    // Instances first: their holders share the resources.
    pool.reset();
    resources.clear();
    files.clear();
    for (PixieWorkerRecord*& w : workers) {
        delete w;
        w = nullptr;
    }
    pixieReleasePrograms();
}

void PixieMgr::stopWorkers()
{
    m_stopping.store(true);
    for (u32 i = 0; i < kWorkerCount; ++i) {
        if (!threads[i] || !threads[i]->started())
            continue;
        workers[i]->start.set();
        threads[i]->join();
    }
}

void PixieMgr::unlink(PixieInstance*& head, PixieInstance* p)
{
    if (p->prev)
        p->prev->next = p->next;
    else if (head == p)
        head = p->next;
    if (p->next)
        p->next->prev = p->prev;
    p->prev = p->next = nullptr;
}

void PixieMgr::pushFront(PixieInstance*& head, PixieInstance* p)
{
    p->prev = nullptr;
    p->next = head;
    if (head)
        head->prev = p;
    head = p;
}

bool PixieMgr::claim(Stretch& s, u32 mode)
{
    u32 i = s.next.fetch_add(kClaimRun, std::memory_order_relaxed);
    if (i >= s.end)
        return false;
    for (const u32 end = std::min(s.end, i + kClaimRun); i < end; ++i) {
        PixieInstance* p = m_phaseList[i];
        if (p->ownerDriven)
            continue;
        if (mode == PixiePhase_Update)
            p->update();
        else
            p->buildDrawList();
    }
    return true;
}

void PixieMgr::serve(u32 home, u32 mode)
{
    for (u32 k = 0; k < kStretchCount; ++k) {
        Stretch& s = m_stretches[(home + k) % kStretchCount];
        while (claim(s, mode)) {
        }
    }
}

bool PixieMgr::join(u32 index, u64* phase)
{
    const u64 started = u64(1) << index, joined = started << kJoinedShift;
    u64 s = m_phaseState.load(std::memory_order_acquire);
    do {
        // Once per phase: the start event can be set again for a phase the
        // worker has already served (the main thread sets it after opening,
        // the worker may have woken on the last set and served meanwhile),
        // and the main thread, waiting only for the first time's finish,
        // would not wait for a second.
        if (!(s & kPhaseOpen) || !(s & started) || (s & joined))
            return false;
    } while (!m_phaseState.compare_exchange_weak(s, s | joined, std::memory_order_acq_rel, std::memory_order_acquire));
    *phase = s >> 32;
    return true;
}

void PixieMgr::runPhase(u32 mode)
{
    activeSnapshot.exchange(activeHead);
    u32 n = 0;
    for (PixieInstance* p = activeHead; p; p = p->next)
        m_phaseList[n++] = p;
    for (u32 i = 0; i < kStretchCount; ++i) {
        m_stretches[i].next.store(n * i / kStretchCount, std::memory_order_relaxed);
        m_stretches[i].end = n * (i + 1) / kStretchCount;
    }
    if (mode == PixiePhase_Update) {
        activeCount = i32(n);
        if (activeCount > activeMax)
            activeMax = activeCount;
    }
    // Waking a worker costs more than a few instances' work: a short list is
    // served here alone. Otherwise this thread takes a share too, so the
    // workers' wake-up is spent working and the phase has four cores; no
    // more workers are woken than there are runs beside this thread's first.
    const u32 runs = (n + kClaimRun - 1) / kClaimRun;
    const bool alone = n < kServeAloneBelow;
    u64 started = 0;
    for (u32 i = 0; i < kWorkerCount && i + 1 < runs && !alone; ++i) {
        // A worker whose thread could not be made leaves its stretch to the
        // others, which claim from every stretch once their own is done.
        if (!threads[i] || !threads[i]->started())
            continue;
        workers[i]->mode = mode;
        workers[i]->done.reset();
        started |= u64(1) << i;
    }
    const u64 phase = ++m_phaseNumber;
    m_phaseState.store(phase << 32 | kPhaseOpen | started, std::memory_order_release);
    for (u32 i = 0; i < kWorkerCount; ++i)
        if (started & (u64(1) << i))
            workers[i]->start.set();
    serve(kWorkerCount, mode);
    // Every run is claimed: close the phase, and wait for those who joined.
    const u64 joined = m_phaseState.fetch_and(~kPhaseOpen, std::memory_order_acq_rel) >> kJoinedShift & kWorkerBits;
    const PixieSpinDeadline spinUntil = pixieSpinDeadline(kPixiePhaseSpinMicroseconds);
    for (u32 i = 0; i < kWorkerCount; ++i) {
        if (!(joined & (u64(1) << i)))
            continue;
        // The done event may still be set from a phase before; the number
        // stored ahead of each set is what tells this phase's.
        while (workers[i]->finished.load(std::memory_order_acquire) != phase) {
            pixieSpinThenWait(workers[i]->done, spinUntil);
            workers[i]->done.reset();
        }
    }
}

void PixieMgr::runUpdate() { runPhase(PixiePhase_Update); }

void PixieMgr::runBuild()
{
    if (g_quitRequested.load())
        return;
    runPhase(PixiePhase_BuildList);
}

void PixieMgr::createInstance(RefPtr<PixieInstance>* out, i32 resourceId, u64 objectKey)
{
    PixieInstance* p = freeHead;
    if (!p) {
        out->reset();
        return;
    }
    unlink(freeHead, p);
    // The newest instance is served first, by worker 0.
    pushFront(activeHead, p);
    p->refCount = 1;
    p->reset();
    p->setResource(resourceId, objectKey);
    out->adopt(p);
}

void PixieMgr::returnInstance(PixieInstance* p)
{
    if (!p || g_quitRequested.load())
        return;
    p->reset();
    unlink(activeHead, p);
    pushFront(freeHead, p);
}

void PixieMgr::loadResource(i32 id, RefPtr<CFileHandle> file)
{
    auto resource = std::make_shared<PixieResource>(file);
    if (file) {
        // Every resource over the same handle shares one owner of its bytes.
        std::shared_ptr<PixieFileBytes> bytes = m_fileBytes[file.get()].lock();
        if (!bytes) {
            bytes = std::make_shared<PixieFileBytes>(file);
            m_fileBytes[file.get()] = bytes;
        }
        resource->bytesShare = std::move(bytes);
    }
    for (auto it = m_fileBytes.begin(); it != m_fileBytes.end();) {
        if (it->second.expired())
            it = m_fileBytes.erase(it);
        else
            ++it;
    }
    const i64 key = i64(id);
    // The resource this replaces lives on while holders of its elements remain.
    resources[key] = std::move(resource);
    files[key] = std::move(file);
}

void PixieMgr::unloadResource(i32 id)
{
    const i64 key = i64(id);
    auto it = resources.find(key);
    if (it == resources.end() || !it->second)
        return;
    resources.erase(it);
    files.erase(key);
}

PixieResource* PixieMgr::findResource(i32 id)
{
    auto it = resources.find(i64(id));
    return it == resources.end() ? nullptr : it->second.get();
}

PixieElement* PixieMgr::findElement(i32 resourceId, u64 nameKey)
{
    PixieResource* r = findResource(resourceId);
    return r ? r->findElement(nameKey) : nullptr;
}

PixieElement* PixieMgr::getElement(i32 resourceId, i32 index)
{
    PixieResource* r = findResource(resourceId);
    return r ? r->elementAt(index) : nullptr;
}

void PixieMgr::acquireElement(std::shared_ptr<PixieElementHolder>* out, i32 resourceId, PixieElement* element)
{
    std::shared_ptr<PixieResource>& r = resources[i64(resourceId)];
    *out = r ? r->acquire(element) : nullptr;
}

void PixieMgr::tickResources()
{
    for (auto& [key, r] : resources)
        if (r)
            r->tick();
}
