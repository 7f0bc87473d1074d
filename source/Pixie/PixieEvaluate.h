#pragma once
// Part-tree evaluation: turns the instance's current frame into its part list
// and transform nodes. Called by PixieInstance::update on a worker thread
// after the frame arrays are set up (instance.parts / nodes with room for
// partCapacity / nodeCapacity entries, nodes[0] the root node from the
// instance's placement, nodeCount 1, partCount 0) and before the frame
// advances. It appends the listed parts to instance.parts (partCount) and the
// nodes to instance.nodes (nodeCount), each part with its vertices, origin,
// region and priority filled in. Nested objects advance with the instance's
// effective speed unless `advanceNested` is false (a list made again for a
// draw, which must not move playback on).

class PixieInstance;

void pixieEvaluateParts(PixieInstance& instance, bool advanceNested = true);
