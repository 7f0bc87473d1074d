/*
 * Reserves up to two malloc blocks sized in 3 MB units and initialises one link-block heap over
 * each, with a null base and size 0 when its block was not to be had.
 */
#include "Graphics/CGraHeaps.h"

#include "Core/Memory/CAsyncMemory.h"
#include "Core/Memory/juniper/jnMemory.h"

#include <cstdlib>

CGraHeaps* g_graHeaps = nullptr;

namespace {
constexpr u64 kUnitBytes = 3u * 1024u * 1024u;

void* heapBase(u32 units, u32* size)
{
    // 1365 units give 4293918720 bytes and fit; 1366 give 4297064448, too large for 32 bits, so
    // the size becomes 0.
    const u64 bytes = u64(units) * kUnitBytes;
    // A heap larger than a 32-bit size can describe is not made.
    *size = bytes > 0xffffffffu ? 0 : u32(bytes);
    return *size ? std::malloc(*size) : nullptr;
}
} // namespace

void createGraHeaps(u32 units0, u32 units1)
{
    if (!g_graHeaps)
        g_graHeaps = new CGraHeaps();
    CGraHeaps& h = *g_graHeaps;
    h.base0 = heapBase(units0, &h.size0);
    if (!h.base0)
        h.size0 = 0;
    h.heap0.init(h.base0, h.size0);
    h.base1 = heapBase(units1, &h.size1);
    if (!h.base1)
        h.size1 = 0;
    h.heap1.init(h.base1, h.size1);
    if (g_asyncMemory)
        g_asyncMemory->setFreeFunc(graHeapFree);
}

void graHeapFree(void* block)
{
    jn::memory::free(block);
}
