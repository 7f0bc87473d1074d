// Block streaming and bank images.
#include "world/Map/CMap.h"

void CMap::unloadBlock(i32, i32) {}

void CMap::processLoadRequests() {}

void CMap::processDeferredReleases() {}
