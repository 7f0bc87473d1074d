#pragma once
// Per-thread bump memory for the records of one frame of Pixie work. Each
// thread has two streams fed in 64 KB chunks from the graphics frame arena:
// stream A (vertex memory) for part vertices, stream B (index memory) for
// part lists, nodes and part states. Nothing is freed one by one; the arena's
// three-frame rotation reclaims it, which also keeps vertices valid until the
// draw has executed.
//
// At the start of each frame the main thread carves one slice of each slot
// per Pixie thread (itself and the three workers), at the same place frame
// after frame, and each thread takes its chunks from its own slice first:
// a core then rewrites memory that it wrote itself three frames earlier
// instead of lines another core holds, and takes no lock. A thread whose
// slice is used up, or that has none, takes chunks from the shared bump.

#include "Core/Types.h"

constexpr u32 kPixieChunkSize = 0x10000;
constexpr u32 kPixieChunkAlign = 128;
constexpr u32 kPixieScratchAlign = 128;
// The main thread's slice and one for each worker.
constexpr u32 kPixieSliceCount = 4;
// A slice is a sixteenth of its slot, at most this many chunks.
constexpr u32 kPixieMaxSliceChunks = 32;

// Once a frame on the main thread, before its phases: binds the calling
// thread to slice 0 and carves the slices of the current slot.
void pixieScratchBeginFrame();
// The calling thread's chunks come from slice `index` from now on.
void pixieScratchBindSlice(u32 index);

// A fresh chunk for each stream (stream B first), whatever is left in the old ones.
void pixieScratchRefill();
// Bump allocation in the calling thread's stream. Null when the request
// cannot fit a chunk or the arena has no chunk left this frame; callers drop
// what they were building for the frame.
void* pixieScratchAllocA(u32 alignment, u32 size);
void* pixieScratchAllocB(u32 alignment, u32 size);
// Drops the calling thread's chunks without taking new ones, so that nothing
// keeps pointing into an arena that is about to go; the next request takes a
// fresh chunk. The slices go too.
void pixieScratchForget();
// One chunk from the shared bump of the arena's current slot, under that kind's lock.
void* pixieArenaTakeVertex(u32 alignment, u32 size);
void* pixieArenaTakeIndex(u32 alignment, u32 size);
