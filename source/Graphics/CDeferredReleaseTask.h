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
    void execute() override;

    CGraResource* resource;
    i32 countdown = kFrames;
};
