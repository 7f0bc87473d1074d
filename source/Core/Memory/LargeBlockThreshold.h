#pragma once
// Which blocks the C heap maps on their own. By default the C library raises
// its threshold for a mapping of a block's own each time such a mapped block
// is freed (up to 32 MiB), so after the first large atlas, sound or driver
// store is freed every block below that size is cut from the shared heap, and
// the holes those rare large blocks leave between longer-lived ones stay: the
// heap's free space grows with each new game. Fixing the threshold at a
// megabyte keeps them out of the heap, while the streamed pictures and their
// buffers (about a quarter of a megabyte a block) still come from it, with no
// mapping to fault in for each block.

#include <cstddef>

namespace heap_policy {

// Blocks of this size and above get mappings of their own, handed back to the
// system when freed.
inline constexpr std::size_t kOwnMappingBytes = 1024 * 1024;

// Fixes the threshold at kOwnMappingBytes for the rest of the process, which
// also stops the C library from raising it. Called once at start-up, before
// other threads run; false when the C library refuses.
bool fixOwnMappingThreshold();

} // namespace heap_policy
