/*
 * Trims with a pad of zero, so no spare space is kept at the heap's top.
 */
#include "Core/Memory/HeapTrim.h"

#include <malloc.h>

namespace heap_policy {

void returnFreeMemory() { malloc_trim(0); }

} // namespace heap_policy
