#include "Graphics/CGraFrameArena.h"

#include "Core/Memory/juniper/jnMemory.h"

#include <algorithm>
#include <atomic>

CGraFrameArena* g_graFrameArena = nullptr;

namespace {
constexpr u32 kBlockAlign = 1u << 20;
constexpr u64 kMaxBlock = 0xffffffffu - kBlockAlign;

std::atomic<u64> g_serials{0};

// Slot sizes whose three slots would not fit a 32-bit block are cut to what does.
u32 slotBytes(u32 megabytes)
{
    const u64 bytes = u64(megabytes) << 20;
    return u32(std::min<u64>(bytes, kMaxBlock / 3));
}
} // namespace

CGraFrameArena::CGraFrameArena(u32 vertexMegabytes, u32 indexMegabytes)
    : vertexSlotSize(slotBytes(vertexMegabytes)), indexSlotSize(slotBytes(indexMegabytes)), serial(++g_serials)
{
    const u32 vertexBlock = std::max<u32>(vertexSlotSize * 3, kBlockAlign);
    m_vertexBlock = jn::memory::alloc(vertexBlock, kBlockAlign);
    m_indexBlock = indexSlotSize ? jn::memory::alloc(indexSlotSize * 3, kBlockAlign) : nullptr;
    // Without its block a kind has slots of size 0: every request of it fails.
    if (!m_vertexBlock)
        vertexSlotSize = 0;
    if (!m_indexBlock)
        indexSlotSize = 0;
    for (int i = 0; i < 3; ++i) {
        vertexSlotBase[i] = m_vertexBlock ? static_cast<u8*>(m_vertexBlock) + u64(i) * vertexSlotSize : nullptr;
        indexSlotBase[i] = m_indexBlock ? static_cast<u8*>(m_indexBlock) + u64(i) * indexSlotSize : nullptr;
    }
}

CGraFrameArena::~CGraFrameArena()
{
    jn::memory::free(m_vertexBlock);
    jn::memory::free(m_indexBlock);
}

void CGraFrameArena::advance(bool step)
{
    if (step)
        ++currentSlot;
    currentSlot %= 3;
    serial = ++g_serials;
    vertexUsed = 0;
    indexUsed = 0;
}

void* CGraFrameArena::bump(u8* base, u32* used, u32 slotSize, u32 size, u32 alignment)
{
    // 64-bit sums: a huge size or alignment fails instead of wrapping round to fit.
    const u64 a = alignment ? alignment : 1;
    const u64 offset = (u64(*used) + a - 1) / a * a;
    const u64 end = offset + size;
    *used = u32(std::min<u64>(end, 0xffffffffu));
    if (end > slotSize || !base)
        return nullptr;
    return base + offset;
}

void* CGraFrameArena::allocVertex(u32 size, u32 alignment)
{
    return bump(vertexSlotBase[currentSlot], &vertexUsed, vertexSlotSize, size, alignment);
}

void* CGraFrameArena::allocIndex(u32 size, u32 alignment)
{
    return bump(indexSlotBase[currentSlot], &indexUsed, indexSlotSize, size, alignment);
}
