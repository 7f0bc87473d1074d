// The list-building phase of an instance: the parts in draw order, the
// locators of named parts and the hit regions of region parts.

#include "Pixie/PixieInstance.h"

#include "Pixie/PixiePartOrder.h"
#include "Pixie/PixiePartState.h"
#include "Pixie/PixieRecords.h"
#include "Pixie/PixieRegionPool.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {
// The head's mask has a bit for region indices 0 to 15 only.
constexpr u8 kMaxMaskedRegion = 15;

u8 regionKindOf(const PixiePartState* p) { return p->keyframe ? p->keyframe->regionKind : 0; }

// The names listed this time, sorted, so that the locators can be brought up
// to date in place: a map node is freed only for a name that went away.
thread_local std::vector<u64> t_names;
} // namespace

void PixieInstance::buildDrawList()
{
    if (!updated && !(control & kPixieChangeBits))
        return;
    control &= u8(~kPixieChangeBits);
    updated = 0;
    const bool regions = regionHead && g_pixieRegionPool;
    if (!parts) {
        locators.clear();
        if (regions)
            g_pixieRegionPool->giveList(regionHead);
        return;
    }
    pixieSortPartsByPriority(parts, partCount);
    // Last time's nodes serve again, in part order; only a shortfall comes
    // from the pool, and what is left over goes back after.
    PixieRegionNode* supply = nullptr;
    if (regions) {
        u32 wanted = 0;
        for (i32 i = 0; i < partCount; ++i)
            wanted += regionKindOf(parts[i]) != 0;
        supply = regionHead->next;
        PixieRegionNode* tail = nullptr;
        u32 kept = 0;
        for (PixieRegionNode* r = supply; r; r = r->next, ++kept)
            tail = r;
        if (wanted > kept) {
            PixieRegionNode* more = g_pixieRegionPool->takeRun(wanted - kept, nullptr);
            if (tail)
                tail->next = more;
            else
                supply = more;
        }
        regionHead->next = nullptr;
        regionHead->regionMask = 0;
    }
    t_names.clear();
    for (i32 i = 0; i < partCount; ++i) {
        const PixiePartState* p = parts[i];
        const u8 kind = regionKindOf(p);
        // An empty pool leaves the region out for this frame.
        if (kind != 0 && supply) {
            PixieRegionNode* r = supply;
            supply = supply->next;
            r->originX = p->originX;
            r->originY = p->originY;
            std::memcpy(r->corners, p->region, sizeof r->corners);
            r->regionIndex = i8(p->keyframe->regionIndex);
            r->regionKind = i8(kind);
            r->regionMask = 0;
            r->prev = regionHead;
            r->next = regionHead->next;
            if (r->next)
                r->next->prev = r;
            regionHead->next = r;
            if (p->keyframe->regionIndex <= kMaxMaskedRegion)
                regionHead->regionMask |= u16(1u << p->keyframe->regionIndex);
        }
        if (p->name) {
            locators.insert_or_assign(p->name, PixieLocator{p->originX, p->originY, p->originDepth});
            t_names.push_back(p->name);
        }
    }
    if (regions)
        g_pixieRegionPool->giveRun(supply);
    std::sort(t_names.begin(), t_names.end());
    auto name = t_names.begin();
    for (auto it = locators.begin(); it != locators.end();) {
        while (name != t_names.end() && *name < it->first)
            ++name;
        if (name != t_names.end() && *name == it->first)
            ++it;
        else
            it = locators.erase(it);
    }
}
