// The map's darkness filters.
#include "world/Map/CMap.h"

#include "framework/ResourceFiles/CTextureFile.h"

void CMap::clearDarknessFilters()
{
    for (i32 i = 0; i < darknessFilterCount && i < i32(kDarknessFilterSlots); ++i) {
        if (darknessFilters[i].texture)
            darknessFilters[i].texture->refs -= 1;
        darknessFilters[i].makeEmpty();
    }
    darknessFilterCount = 0;
}
