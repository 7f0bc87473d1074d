#pragma once
// Destroys a released graphics resource in the tenth platform step after its
// last release.

#include "Core/Task/TaskMgr.h"

class CGraResource;

class CDeferredReleaseTask final : public CTask {
public:
    static constexpr u16 kPriority = 0x8000;
    static constexpr i32 kFrames = 10;

    explicit CDeferredReleaseTask(CGraResource* resource);
    ~CDeferredReleaseTask() override;
    void execute() override;

    // Finishes every pending release at once (also those that finishing one
    // starts); used when the pool goes away before their frames come.
    static void flushAll();

    CGraResource* resource;
    i32 countdown = kFrames;

private:
    void finish();
    CDeferredReleaseTask* m_nextPending = nullptr;
    CDeferredReleaseTask* m_prevPending = nullptr;
};
