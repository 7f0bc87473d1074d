#pragma once
// The one owner of the Pixie animation runtime: the pool of instances on a
// free and an active list, the loaded animation resources by id, and the three
// "PixieThread" workers that run the update and list-building phases over the
// active instances. The calling thread serves a phase with them instead of
// only waiting: it starts on its own stretch while the workers wake. Each
// thread has a stretch of the list of its own, the same in both phases while
// the list stays, so an instance's lists are built on the core that updated
// it; it claims runs of a few instances from its stretch, then from the
// others', so a worker that starts late or meets costly instances leaves
// more of the phase to the rest. A phase over only a few instances runs on
// the calling thread alone.
//
// A worker takes part in a phase only if it joins while the phase is open;
// the calling thread closes it when it has served the last run and then
// waits for the workers that joined, not for one whose wake comes late (on
// a virtual machine an idle core can take a millisecond and more to run a
// woken thread, longer than a whole phase).
//
// Only the main thread lends and returns instances, loads and unloads
// resources and starts phases; a phase blocks it until every worker that
// joined is done, so the lists and maps never change while workers read them.

#include "Core/File/CFileHandle.h"
#include "Core/File/RefPtr.h"
#include "Core/Thread/CMutex.h"
#include "Core/Thread/CThread.h"
#include "Core/Types.h"
#include "Pixie/PixieInstance.h"
#include "Pixie/PixieWorkerRecord.h"

#include <atomic>
#include <map>
#include <memory>
#include <unordered_map>

class PixieElement;
class PixieElementHolder;
class PixieFileBytes;
class PixieResource;

class PixieMgr {
public:
    static constexpr u32 kWorkerCount = 3;
    // The workers' stretches, then the calling thread's.
    static constexpr u32 kStretchCount = kWorkerCount + 1;
    // A phase over fewer active instances runs on the calling thread alone.
    static constexpr u32 kServeAloneBelow = 8;
    // Instances per claim: small enough to even out the workers' finish,
    // large enough that claims stay rare against the work they hand out.
    static constexpr u32 kClaimRun = 4;

    PixieMgr(u32 stackSize, u32 instanceCount, u32 unused);
    // Stops and joins the workers, then lets go of the pool and the resources.
    ~PixieMgr();
    PixieMgr(const PixieMgr&) = delete;
    PixieMgr& operator=(const PixieMgr&) = delete;

    // False when the pool could not be had.
    bool valid() const { return pool != nullptr; }

    void runUpdate();
    // Nothing while the platform is quitting.
    void runBuild();

    // An instance bound to the resource and object, holding one reference; null when none is free.
    void createInstance(RefPtr<PixieInstance>* out, i32 resourceId, u64 objectKey);
    // From the last release: resets the instance and puts it back on the free list.
    void returnInstance(PixieInstance* instance);

    void loadResource(i32 id, RefPtr<CFileHandle> file);
    // Forgets the resource; it is deleted, and the file's bytes freed, when
    // the last holder of one of its elements lets go.
    void unloadResource(i32 id);
    PixieElement* findElement(i32 resourceId, u64 nameKey);
    PixieElement* getElement(i32 resourceId, i32 index);
    // Leaves an empty entry for an id that is not loaded, which a later load fills.
    void acquireElement(std::shared_ptr<PixieElementHolder>* out, i32 resourceId, PixieElement* element);
    PixieResource* findResource(i32 resourceId);
    // Per frame, in key order.
    void tickResources();

    // Serves runs of the phase's instances on the calling thread, from
    // stretch `home` first (a worker's index, or kWorkerCount for the thread
    // that started the phase), until none is left.
    void serve(u32 home, u32 mode);
    // For worker `index` woken by a start event: true, with the phase's
    // number, when a phase is open and started it; the worker then serves
    // it and stores the number as finished. False when the phase it was
    // woken for is already closed, or when it has joined this one before.
    bool join(u32 index, u64* phase);
    bool stopping() const { return m_stopping.load(); }

    std::unique_ptr<PixieInstance[]> pool;
    u32 poolCount = 0;
    PixieInstance* activeHead = nullptr;
    PixieInstance* freeHead = nullptr;
    std::map<i64, std::shared_ptr<PixieResource>> resources;
    std::map<i64, RefPtr<CFileHandle>> files;
    i32 activeCount = 0;
    i32 activeMax = 0;
    std::unique_ptr<CThread> threads[kWorkerCount];
    PixieWorkerRecord* workers[kWorkerCount] = {};
    std::atomic<PixieInstance*> activeSnapshot{nullptr};
    CMutex mutex{"CS_NO_NAME"};

private:
    void runPhase(u32 mode);
    void stopWorkers();
    static void unlink(PixieInstance*& head, PixieInstance* instance);
    static void pushFront(PixieInstance*& head, PixieInstance* instance);

    std::atomic<bool> m_stopping{false};
    // The phase state in one word, so that a join and the close cannot pass
    // each other: the phase's number in the upper half, then the open bit,
    // the workers joined and the workers started, a bit for each.
    static constexpr u64 kPhaseOpen = u64(1) << 31;
    static constexpr u32 kJoinedShift = 8;
    static constexpr u64 kWorkerBits = (u64(1) << kWorkerCount) - 1;
    std::atomic<u64> m_phaseState{0};
    u64 m_phaseNumber = 0;
    // One worker's stretch of the phase's list: the next instance to claim
    // and the end, on a line of its own, since the claims write it.
    struct alignas(64) Stretch {
        std::atomic<u32> next{0};
        u32 end = 0;
    };
    bool claim(Stretch& s, u32 mode);
    // The active list as the phase found it, as many slots as the pool.
    std::unique_ptr<PixieInstance*[]> m_phaseList;
    Stretch m_stretches[kStretchCount];
    // The bytes of each file handle that loaded resources point into.
    std::unordered_map<CFileHandle*, std::weak_ptr<PixieFileBytes>> m_fileBytes;
};
