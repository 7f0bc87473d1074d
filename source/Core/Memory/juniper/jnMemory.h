#pragma once

#include "Core/Memory/juniper/jnNamespace.h"

#include "Core/Types.h"

namespace jn::memory {

// A data buffer of `size` bytes aligned to `align` (a power of two; 0 means 1),
// from the C heap with a fallback to pages committed from the system. Null
// when both fail, when the alignment is not a power of two, or when the size
// with its overhead would not fit.
void* alloc(u32 size, u32 align);
// Null is ignored.
void free(void* p);

// The bytes one block takes beyond its size: the header and the alignment.
u64 overheadFor(u32 align);

} // namespace jn::memory

namespace jn::memory::test {
// The next `count` heap allocations fail, so alloc falls back to pages.
void failNextHeapAllocations(int count);
// True when the block at p came from pages.
bool fromPages(const void* p);
// The block the system returned for p (the header's raw pointer).
void* rawBlock(const void* p);
} // namespace jn::memory::test
