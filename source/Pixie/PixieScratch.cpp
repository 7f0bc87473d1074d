#include "Pixie/PixieScratch.h"

#include "Core/Thread/CMutex.h"
#include "Graphics/CGraFrameArena.h"

#include <algorithm>
#include <cstdint>

namespace {

struct Stream {
    u8* current = nullptr;
    u8* end = nullptr;
};

// One thread's part of a slot: chunks from `next` up to `end`, good while
// the arena's serial is the one it was carved under.
struct Slice {
    u8* next = nullptr;
    u8* end = nullptr;
    u64 serial = 0;
};

thread_local Stream t_streamA;
thread_local Stream t_streamB;
thread_local i32 t_slice = -1;

// Written by the main thread between phases only; during a phase each
// thread touches its own entry alone.
Slice g_vertexSlices[kPixieSliceCount];
Slice g_indexSlices[kPixieSliceCount];
u64 g_carvedSerial = 0;

CMutex& vertexLock()
{
    static CMutex m("CS_NO_NAME");
    return m;
}

CMutex& indexLock()
{
    static CMutex m("CS_NO_NAME");
    return m;
}

u64 roundUp(u64 v, u64 a) { return a ? (v + a - 1) / a * a : v; }

// A size that rounds past 32 bits asks for more than any slot holds.
u32 chunkBytes(u32 size, u32 alignment) { return u32(std::min<u64>(roundUp(size, alignment), 0xFFFFFFFFu)); }

u32 sliceBytes(u32 slotSize)
{
    const u32 chunks = std::min(slotSize / 16 / kPixieChunkSize, kPixieMaxSliceChunks);
    return chunks * kPixieChunkSize;
}

// All slices of a kind in one block from the shared bump; none when it does not fit.
void carve(Slice* slices, void* (*takeShared)(u32, u32), u32 slotSize, u64 serial)
{
    const u32 bytes = sliceBytes(slotSize);
    u8* block = bytes ? static_cast<u8*>(takeShared(kPixieChunkAlign, bytes * kPixieSliceCount)) : nullptr;
    for (u32 i = 0; i < kPixieSliceCount; ++i)
        slices[i] = block ? Slice{block + i * bytes, block + (i + 1) * bytes, serial} : Slice{};
}

void* fromSlice(Slice* slices, u32 size)
{
    if (t_slice < 0 || !g_graFrameArena)
        return nullptr;
    Slice& s = slices[t_slice];
    if (s.serial != g_graFrameArena->serial || u64(s.end - s.next) < size)
        return nullptr;
    u8* p = s.next;
    s.next += size;
    return p;
}

void* takeVertexChunk(u32 alignment, u32 size)
{
    void* p = fromSlice(g_vertexSlices, size);
    return p ? p : pixieArenaTakeVertex(alignment, size);
}

void* takeIndexChunk(u32 alignment, u32 size)
{
    void* p = fromSlice(g_indexSlices, size);
    return p ? p : pixieArenaTakeIndex(alignment, size);
}

void take(Stream& s, void* (*takeChunk)(u32, u32))
{
    u8* chunk = static_cast<u8*>(takeChunk(kPixieChunkAlign, kPixieChunkSize));
    s.current = chunk;
    s.end = chunk ? chunk + kPixieChunkSize : nullptr;
}

void* alloc(Stream& s, void* (*takeChunk)(u32, u32), u32 alignment, u32 size)
{
    // Two tries: the rest of the current chunk, then a fresh one. A request a
    // fresh chunk cannot hold would otherwise take chunks for ever.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (s.current) {
            const u64 base = reinterpret_cast<uintptr_t>(s.current);
            const u64 offset = roundUp(base, alignment ? alignment : 1);
            // A request that reaches the end exactly also goes to a new chunk.
            if (offset + size < reinterpret_cast<uintptr_t>(s.end)) {
                u8* p = s.current + (offset - base);
                s.current = p + size;
                return p;
            }
        }
        if (attempt == 0)
            take(s, takeChunk);
        if (!s.current)
            return nullptr;
    }
    return nullptr;
}

} // namespace

void* pixieArenaTakeVertex(u32 alignment, u32 size)
{
    CMutexLock guard(vertexLock());
    if (!g_graFrameArena)
        return nullptr;
    return g_graFrameArena->allocVertex(chunkBytes(size, alignment), alignment);
}

void* pixieArenaTakeIndex(u32 alignment, u32 size)
{
    CMutexLock guard(indexLock());
    if (!g_graFrameArena)
        return nullptr;
    return g_graFrameArena->allocIndex(chunkBytes(size, alignment), alignment);
}

void pixieScratchBeginFrame()
{
    t_slice = 0;
    if (!g_graFrameArena || g_carvedSerial == g_graFrameArena->serial)
        return;
    const u64 serial = g_carvedSerial = g_graFrameArena->serial;
    carve(g_indexSlices, &pixieArenaTakeIndex, g_graFrameArena->indexSlotSize, serial);
    carve(g_vertexSlices, &pixieArenaTakeVertex, g_graFrameArena->vertexSlotSize, serial);
}

void pixieScratchBindSlice(u32 index) { t_slice = index < kPixieSliceCount ? i32(index) : -1; }

void pixieScratchRefill()
{
    take(t_streamB, &takeIndexChunk);
    take(t_streamA, &takeVertexChunk);
}

void* pixieScratchAllocA(u32 alignment, u32 size) { return alloc(t_streamA, &takeVertexChunk, alignment, size); }

void* pixieScratchAllocB(u32 alignment, u32 size) { return alloc(t_streamB, &takeIndexChunk, alignment, size); }

void pixieScratchForget()
{
    t_streamA = Stream{};
    t_streamB = Stream{};
    for (u32 i = 0; i < kPixieSliceCount; ++i)
        g_vertexSlices[i] = g_indexSlices[i] = Slice{};
    g_carvedSerial = 0;
}
