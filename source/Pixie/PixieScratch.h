#pragma once
// Per-thread bump memory for the records of one frame of Pixie work. Each
// thread has two streams fed in 64 KB chunks from the graphics frame arena:
// stream A (vertex memory) for part vertices, stream B (index memory) for
// part lists, nodes and part states. Nothing is freed one by one; the arena's
// three-frame rotation reclaims it, which also keeps vertices valid until the
// draw has executed.

#include "Core/Types.h"

constexpr u32 kPixieChunkSize = 0x10000;
constexpr u32 kPixieChunkAlign = 128;
constexpr u32 kPixieScratchAlign = 128;

// A fresh chunk for each stream (stream B first), whatever is left in the old ones.
void pixieScratchRefill();
// Bump allocation in the calling thread's stream. Null when the request
// cannot fit a chunk or the arena has no chunk left this frame; callers drop
// what they were building for the frame.
void* pixieScratchAllocA(u32 alignment, u32 size);
void* pixieScratchAllocB(u32 alignment, u32 size);
// Drops the calling thread's chunks without taking new ones, so that nothing
// keeps pointing into an arena that is about to go; the next request takes a
// fresh chunk.
void pixieScratchForget();
// One chunk from the arena's current slot, under that kind's lock.
void* pixieArenaTakeVertex(u32 alignment, u32 size);
void* pixieArenaTakeIndex(u32 alignment, u32 size);
