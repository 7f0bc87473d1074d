#pragma once
// Handing the C heap's free memory back to the system. Pictures, file reads,
// decode buffers and the driver's texture stores are cut from the shared heap
// (they lie below the megabyte from which blocks get mappings of their own,
// LargeBlockThreshold.h), and the holes they leave between
// longer-lived blocks stay resident: without a trim the process grows with
// each new game although what it holds does not. Mapping every large block on
// its own instead would cost page faults on every streamed block, each frame.

namespace heap_policy {

// Returns every whole free page of the C heap to the system. It walks the
// heap, so it belongs where a great deal has just been freed and a frame may
// take longer: a new area starting to load.
void returnFreeMemory();

} // namespace heap_policy
