// The list-building phase of an instance: the parts in draw order, the
// locators of named parts and the hit regions of region parts.

#include "Pixie/PixieInstance.h"

#include "Pixie/PixiePartOrder.h"
#include "Pixie/PixiePartState.h"
#include "Pixie/PixieRecords.h"
#include "Pixie/PixieRegionPool.h"

#include <cstring>

namespace {
// The head's mask has a bit for region indices 0 to 15 only.
constexpr u8 kMaxMaskedRegion = 15;
} // namespace

void PixieInstance::buildDrawList()
{
    if (!updated && !(control & kPixieChangeBits))
        return;
    control &= u8(~kPixieChangeBits);
    updated = 0;
    locators.clear();
    if (g_pixieRegionPool)
        g_pixieRegionPool->giveList(regionHead);
    if (!parts)
        return;
    pixieSortPartsByPriority(parts, partCount);
    for (i32 i = 0; i < partCount; ++i) {
        const PixiePartState* p = parts[i];
        const u8 kind = p->keyframe ? p->keyframe->regionKind : 0;
        if (kind != 0 && regionHead && g_pixieRegionPool) {
            // An empty pool leaves the region out for this frame.
            if (PixieRegionNode* r = g_pixieRegionPool->take()) {
                r->originX = p->originX;
                r->originY = p->originY;
                std::memcpy(r->corners, p->region, sizeof r->corners);
                r->regionIndex = i8(p->keyframe->regionIndex);
                r->regionKind = i8(kind);
                r->prev = regionHead;
                r->next = regionHead->next;
                if (r->next)
                    r->next->prev = r;
                regionHead->next = r;
                if (p->keyframe->regionIndex <= kMaxMaskedRegion)
                    regionHead->regionMask |= u16(1u << p->keyframe->regionIndex);
            }
        }
        if (p->name)
            locators[p->name] = PixieLocator{p->originX, p->originY, p->originDepth};
    }
}
