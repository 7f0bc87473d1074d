/*
 * Reaches the map through the world services' holder and a weak reference, so a missing holder or
 * expired map yields the fallback.
 */
#include "framework/Scene/SceneDarkness.h"

#include "framework/WorldInterface/CMapHolderServices.h"
#include "framework/WorldInterface/WorldServices.h"

u32 currentDarknessColour(u32 fallback)
{
    CMapHolderServices* holder = g_worldServices.mapHolder;
    if (!holder)
        return fallback;
    const std::shared_ptr<CMap> map = holder->getMap().lock();
    return map ? holder->darknessColour(*map) : fallback;
}
