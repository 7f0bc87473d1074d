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

thread_local Stream t_streamA;
thread_local Stream t_streamB;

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

void pixieScratchRefill()
{
    take(t_streamB, &pixieArenaTakeIndex);
    take(t_streamA, &pixieArenaTakeVertex);
}

void* pixieScratchAllocA(u32 alignment, u32 size) { return alloc(t_streamA, &pixieArenaTakeVertex, alignment, size); }

void* pixieScratchAllocB(u32 alignment, u32 size) { return alloc(t_streamB, &pixieArenaTakeIndex, alignment, size); }

void pixieScratchForget()
{
    t_streamA = Stream{};
    t_streamB = Stream{};
}
