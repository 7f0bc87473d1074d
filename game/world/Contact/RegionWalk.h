#pragma once
// The hit regions of an instance's current frame, in list order. The nodes
// hang after the head, which carries only the mask. A node whose points are
// not numbers or lie beyond what an int holds is left out: the circle test
// truncates them, which would be undefined, and no frame places a region
// that far.

#include "Pixie/PixieInstance.h"
#include "Pixie/PixieRegionNode.h"
#include "world/Light/TruncateToInt.h"

namespace region {

constexpr i8 kQuad = 1, kCircle = 2;
constexpr i8 kContact = 0, kSolid = 1, kContainment = 2;

inline bool usable(const PixieRegionNode& node)
{
    i32 ignored = 0;
    const int points = node.regionKind == kCircle ? 3 : 8;
    for (int i = 0; i < points; ++i)
        if (!truncateToInt(node.corners[i], ignored))
            return false;
    return true;
}

// Calls fn(node) for each usable node until it returns true; answers whether one did.
template <class Fn>
bool any(const PixieInstance& instance, Fn&& fn)
{
    if (!instance.regionHead)
        return false;
    for (const PixieRegionNode* n = instance.regionHead->next; n; n = n->next)
        if (usable(*n) && fn(*n))
            return true;
    return false;
}

} // namespace region
