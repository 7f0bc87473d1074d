/*
 * Sets up and tears down the global manager and region pool, and steps scratch memory and
 * resources once per frame.
 */
#include "Pixie/PixieSystem.h"

#include "Core/Memory/juniper/base/jnLog.h"
#include "Pixie/PixieMgr.h"
#include "Pixie/PixieRegionPool.h"
#include "Pixie/PixieScratch.h"

#include <new>

PixieMgr* g_pixieMgr = nullptr;
u64 g_pixieFrameNumber = 0;

i32 pixieInit(const PixieInitParams* params)
{
    const PixieInitParams p = params ? *params : PixieInitParams{};
    g_pixieMgr = new (std::nothrow) PixieMgr(p.stackSize, p.instanceCount, p.unused);
    if (g_pixieMgr && !g_pixieMgr->valid()) {
        JN_LOG(2, "no memory for the animation instance pool");
        delete g_pixieMgr;
        g_pixieMgr = nullptr;
    }
    g_pixieRegionPool = new (std::nothrow) PixieRegionPool();
    return 0;
}

void pixieFrame()
{
    ++g_pixieFrameNumber;
    // Must precede the refill: it binds this thread to slice 0 and carves the slices for a new
    // arena serial, and the refill takes its chunks from there first.
    pixieScratchBeginFrame();
    pixieScratchRefill();
    if (g_pixieMgr)
        g_pixieMgr->tickResources();
}

void pixieShutdown()
{
    delete g_pixieMgr;
    g_pixieMgr = nullptr;
    delete g_pixieRegionPool;
    g_pixieRegionPool = nullptr;
    pixieScratchForget();
}
