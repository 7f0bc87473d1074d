/*
 * Keeps index data in CPU memory and builds the device buffer from it, at first and again after a
 * device reset. Objects live in pool slots and are reference counted: create hands one out with no
 * references, the owner adds the first, and the release that drops the last destroys it.
 */
#include "Graphics/CGraIndexBuffer.h"

#include "Core/Memory/FreeListThreadSafe.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/CGraMgrWin.h"
#include "Host/d3d10/D3D10Device.h"

#include <new>

using namespace d3d10;

CGraIndexBuffer* g_sharedIndexBuffer = nullptr;

CGraIndexBuffer* CGraIndexBuffer::create()
{
    void* slot = poolAlloc<CGraIndexBuffer>();
    return slot ? new (slot) CGraIndexBuffer() : nullptr;
}

CGraIndexBuffer::~CGraIndexBuffer()
{
    if (dataKind <= 1)
        jn::memory::free(data);
    safeRelease(buffer);
}

void CGraIndexBuffer::release()
{
    // fetch_sub returns the count before the subtraction, so 1 means this call dropped the last
    // reference. The destructor is called by hand because the memory goes back to the pool.
    if (refCount.fetch_sub(1) == 1) {
        this->~CGraIndexBuffer();
        poolFree<CGraIndexBuffer>(this);
    }
}

bool CGraIndexBuffer::createBuffer()
{
    safeRelease(buffer);
    ID3D10Device* device = g_graMgr ? g_graMgr->device : nullptr;
    // 65535 indices of 16 bits give 1 * 65535 * 2 = 131070 bytes; the 64-bit product lets the next
    // check catch sizes too large for the descriptor.
    const u64 bytes = u64(wide + 1) * count * 2;
    if (!device || !data || bytes == 0 || bytes > 0xffffffffu)
        return false;
    D3D10_BUFFER_DESC d{u32(bytes), D3D10_USAGE_DEFAULT, D3D10_BIND_INDEX_BUFFER, 0, 0};
    D3D10_SUBRESOURCE_DATA init{data, 0, 0};
    if (FAILED(device->CreateBuffer(&d, &init, &buffer)))
        return false;
    uploaded = 0;
    return true;
}

bool CGraIndexBuffer::onDeviceReset()
{
    return createBuffer() && buffer;
}

void createSharedIndexBuffer()
{
    CGraIndexBuffer* b = CGraIndexBuffer::create();
    if (!b)
        return;
    b->count = 65535;
    b->wide = 0;
    b->dataKind = 0;
    b->data = jn::memory::alloc(65535 * 2, 16);
    if (b->data) {
        auto* indices = static_cast<u16*>(b->data);
        for (u32 i = 0; i < 65535; ++i)
            indices[i] = u16(i);
        if (b->createBuffer()) {
            g_graMgr->device->UpdateSubresource(b->buffer, 0, nullptr, b->data, 0, 0);
            b->uploaded = 1;
        }
    }
    b->addRef();
    // The global points at the new buffer before the old one loses its reference.
    CGraIndexBuffer* old = g_sharedIndexBuffer;
    g_sharedIndexBuffer = b;
    if (old)
        old->release();
}
