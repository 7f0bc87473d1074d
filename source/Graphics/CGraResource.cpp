#include "Graphics/CGraResource.h"

#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/CDeferredReleaseTask.h"
#include "Host/d3d10/D3D10Views.h"

GraReturnToPool g_graReturnToPool = nullptr;

CGraResource::~CGraResource()
{
    d3d10::safeRelease(view);
}

void CGraResource::release()
{
    if (refCount == 0)
        return;
    if (--refCount == 0)
        destroyOrDefer();
}

void CGraResource::destroyOrDefer()
{
    // Without a task manager no later frame would ever finish the release.
    if (destroyImmediately || !g_taskMgr) {
        releaseData();
        if (g_graReturnToPool)
            g_graReturnToPool(this);
        return;
    }
    // The task registers itself and deletes itself on its last run.
    new CDeferredReleaseTask(this);
}

void CGraResource::releaseData()
{
    if (pixelsOwned)
        jn::memory::free(pixels);
    if (paletteOwned)
        jn::memory::free(palette);
    target = nullptr;
    pixels = nullptr;
    palette = nullptr;
    pixelsOwned = 0;
    paletteOwned = 0;
}
