/*
 * Keeps CPU copies of a draw's vertex and pixel constants together with its texture slots, and
 * hands them to the D3D10 device. create builds a block in pool memory with stage data from the
 * frame arena, apply uploads and binds it, and the last release destroys it. The arena reuses its
 * slots in turn, so a block that must outlive that calls detach to move its data into memory of
 * its own.
 */
#include "Graphics/CGraConstBlock.h"

#include "Core/Memory/FreeListThreadSafe.h"
#include "Core/Memory/juniper/jnMemory.h"
#include "Graphics/CGraFrameArena.h"
#include "Graphics/CGraHeaps.h"
#include "Graphics/CGraResource.h"
#include "Graphics/CShaderProgram.h"
#include "Graphics/GraDeviceStates.h"
#include "Graphics/GraReleaseQueue.h"
#include "Host/d3d10/D3D10Device.h"

#include <cstring>
#include <new>

using namespace d3d10;

namespace {

void* stageData(u32 size, bool fromArena)
{
    if (size == 0)
        return nullptr;
    // Arena sizes are rounded up to a multiple of 256, so 300 bytes take 512.
    void* p = fromArena ? (g_graFrameArena ? g_graFrameArena->allocVertex((size + 255) & ~255u, 256) : nullptr)
                        : jn::memory::alloc(size, 16);
    // Cleared, so a constant nobody wrote reads as 0 and not as an earlier draw's.
    if (p)
        std::memset(p, 0, size);
    return p;
}

bool inGraHeap(const void* p)
{
    return g_graHeaps && (g_graHeaps->heap0.contains(p) || g_graHeaps->heap1.contains(p));
}

void freeStage(void* p)
{
    // Memory from either graphics heap goes through the release queue while there is one; other
    // memory is freed at once.
    if (inGraHeap(p) && g_graReleaseQueue)
        g_graReleaseQueue->push(p);
    else
        jn::memory::free(p);
}

// Uploads `size` bytes of `data` into `buffer` with a write-discard map.
bool upload(ID3D10Buffer* buffer, const void* data, u32 size)
{
    void* mapped = nullptr;
    // Discarding gives up the buffer's old contents, so the copy must supply every constant the
    // shader reads.
    if (!buffer || FAILED(buffer->Map(D3D10_MAP_WRITE_DISCARD, 0, &mapped)))
        return false;
    std::memcpy(mapped, data, size);
    buffer->Unmap();
    return true;
}

} // namespace

void CGraConstBlock::create(CGraConstBlock*& out, const std::shared_ptr<CShaderProgram>& program)
{
    out = nullptr;
    void* slot = poolAlloc<CPooledConstBlock>();
    if (!slot)
        return;
    out = new (slot) CPooledConstBlock(program, true);
    // refCount starts at 0; this is the caller's reference.
    out->addRef();
}

CGraConstBlock::CGraConstBlock(const std::shared_ptr<CShaderProgram>& p, bool arena)
    : program(p), fromFrameArena(arena ? 1 : 0)
{
    // Without a program both sizes stay 0 and no stage data is allocated.
    if (program) {
        vertexSize = program->vertexGlobalsSize;
        pixelSize = program->pixelGlobalsSize;
    }
    vertexData = stageData(vertexSize, arena);
    pixelData = stageData(pixelSize, arena);
    // Marks whether the block must free its stage data; arena memory is not its to free.
    m_allocatedData = !arena;
}

CGraConstBlock::~CGraConstBlock()
{
    if (m_allocatedData) {
        freeStage(vertexData);
        freeStage(pixelData);
    }
    for (ConstTextureSlot& s : textures)
        CGraResource::release(s.texture);
}

void CGraConstBlock::release()
{
    // A release at 0 would wrap the unsigned count round to its largest value.
    if (refCount == 0)
        return;
    if (--refCount == 0)
        destroy();
}

void CPooledConstBlock::destroy()
{
    // The object was built by placement new in a pool slot, so it is destroyed by hand and the
    // slot returned; a plain delete would give the memory to the wrong allocator.
    this->~CPooledConstBlock();
    poolFree<CPooledConstBlock>(this);
}

void CGraConstBlock::setTexture(u32 slot, CGraResource* texture)
{
    if (slot >= kTextureSlots)
        return;
    // The new reference is taken before the old one is dropped, so setting the same texture again
    // cannot bring its count to 0 in between.
    CGraResource::addRef(texture);
    CGraResource::release(textures[slot].texture);
    textures[slot].texture = texture;
}

void CGraConstBlock::detach()
{
    if (ownsData)
        return;
    auto own = [this](void*& data, u32 size) {
        if (!data)
            return;
        // A stage of 40 bytes gets 128, of which 40 are copied. If the allocation fails the
        // stage's pointer becomes null, and apply then returns false.
        void* copy = jn::memory::alloc(size > 128 ? size : 128, 128);
        if (copy)
            std::memcpy(copy, data, size);
        if (m_allocatedData)
            freeStage(data);
        data = copy;
    };
    own(vertexData, vertexSize);
    own(pixelData, pixelSize);
    // Set only after both stages have moved, because own() reads the old value to decide whether
    // the previous memory has to be freed.
    m_allocatedData = true;
    ownsData = 1;
}

bool CGraConstBlock::apply(ID3D10Device* device)
{
    if (!program || !device)
        return false;
    CShaderProgram& p = *program;
    // A stage with constants whose data the arena refused has nothing to draw with.
    if ((vertexSize && !vertexData) || (pixelSize && !pixelData))
        return false;
    if (vertexData && p.vertexGlobalsIndex >= 0) {
        ID3D10Buffer* slots[CShaderProgram::kSlots] = {};
        const ConstantBufferSlot& g = p.vertexSlots[p.vertexGlobalsIndex];
        if (!upload(g.buffer, static_cast<u8*>(vertexData) + g.offset, g.size))
            return false;
        // The other entries are null, so the call below also unbinds the remaining slots in its
        // range.
        slots[p.vertexGlobalsIndex] = g.buffer;
        device->VSSetConstantBuffers(0, p.vertexBufferSlotCount, slots);
    }
    if (pixelData && p.pixelGlobalsBindPoint >= 0) {
        ID3D10Buffer* slots[CShaderProgram::kSlots] = {};
        const ConstantBufferSlot& g = p.pixelSlots[p.pixelGlobalsBindPoint];
        if (!upload(g.buffer, static_cast<u8*>(pixelData) + g.offset, g.size))
            return false;
        slots[p.pixelGlobalsBindPoint] = g.buffer;
        device->PSSetConstantBuffers(0, p.pixelBufferSlotCount, slots);
    }
    const u32 n = p.textureSlotCount < kTextureSlots ? p.textureSlotCount : kTextureSlots;
    ID3D10SamplerState* samplers[kTextureSlots] = {};
    ID3D10ShaderResourceView* views[kTextureSlots] = {};
    for (u32 i = 0; i < n; ++i) {
        const ConstTextureSlot& s = textures[i];
        if (s.filter > 1 || s.address > 2)
            return true; // the constants are bound; this draw samples nothing
        // The states form a table of two filters by three address modes: filter 1 with address 2
        // gives 1 * 3 + 2 = 5, the highest index the check above lets through.
        samplers[i] = g_samplerStates[s.filter * 3 + s.address];
        // A slot without a texture binds a null view, which clears what an earlier draw left
        // there.
        views[i] = s.texture ? s.texture->drawView() : nullptr;
    }
    if (n) {
        device->PSSetSamplers(0, n, samplers);
        device->PSSetShaderResources(0, n, views);
    }
    return true;
}
