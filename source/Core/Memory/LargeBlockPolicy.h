#pragma once
// Where the C heap puts large blocks. By default the C library raises its
// threshold for mapping a block on its own each time such a mapped block is
// freed; after the first freed picture every picture, file read and driver
// texture store is cut from the shared heap instead, and the holes they leave
// between longer-lived blocks are never handed back, so the process grows
// with each new game although what it holds does not.

#include <cstddef>

namespace heap_policy {

// Blocks of this size and above get mappings of their own, returned to the
// system when freed.
inline constexpr std::size_t kLargeBlockBytes = 128 * 1024;

// Fixes the threshold at kLargeBlockBytes for the rest of the process
// (which also stops the C library from raising it). Called once at start-up,
// before other threads run; false when the C library refuses.
bool pinLargeBlockThreshold();

} // namespace heap_policy
