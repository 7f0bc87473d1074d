// The placement lists' passes.
#include "world/Map/CMap.h"

void (*g_mapPlacementPassObserver)(i32 pass, i32 x, i32 y, i32 w, i32 h) = nullptr;

namespace {

void observe(i32 pass, i32 x, i32 y, i32 w, i32 h)
{
    if (g_mapPlacementPassObserver)
        g_mapPlacementPassObserver(pass, x, y, w, h);
}

} // namespace

// The passes place nothing yet: they come with the characters they make.
void CMap::updateObjectPlacements(i32 x, i32 y, i32 w, i32 h) { observe(0, x, y, w, h); }

void CMap::updatePlacementSets(i32 x, i32 y, i32 w, i32 h) { observe(1, x, y, w, h); }

void CMap::updateItemPlacements(i32 x, i32 y, i32 w, i32 h) { observe(2, x, y, w, h); }

void CMap::updateSetItems(i32 x, i32 y, i32 w, i32 h) { observe(3, x, y, w, h); }

// The variant draw comes with the placement passes; until then every set
// keeps the variant stored in the file.
void CMap::chooseRandomVariants() {}
