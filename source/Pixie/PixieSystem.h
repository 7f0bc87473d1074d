#pragma once
// Start-up, per-frame step and shut-down of the Pixie runtime.

#include "Core/Types.h"

class PixieMgr;

struct PixieInitParams {
    u32 stackSize = 0x40000;
    u32 instanceCount = 256;
    u32 unused = 256;
};

extern PixieMgr* g_pixieMgr;
// Counts pixieFrame calls. Scratch memory handed out before the latest one
// belongs to an earlier frame, which the frame arena gives out again.
extern u64 g_pixieFrameNumber;

// Makes g_pixieMgr (null when its memory cannot be had) and the region node
// pool. Null params take the defaults. Returns 0.
i32 pixieInit(const PixieInitParams* params);
// Per frame on the main thread before the scene update: fresh scratch chunks
// for this thread, then every loaded resource's housekeeping in id order.
void pixieFrame();
// Stops and joins the workers, frees the manager and the region pool and
// drops the calling thread's scratch chunks.
// Instances still held elsewhere must have been released before.
void pixieShutdown();
