/*
 * Locks the holder's map for the length of the call and copies out its camera's zoom.
 */
#include "world/Map/MapZoom.h"

#include "world/Map/CMap.h"
#include "world/Map/CMapHolder.h"

bool currentMapZoom(f32* zoom)
{
    const std::shared_ptr<CMap> map = g_mapHolder ? g_mapHolder->getMap().lock() : nullptr;
    if (!map)
        return false;
    *zoom = map->camera.zoom;
    return true;
}
