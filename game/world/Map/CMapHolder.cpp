#include "world/Map/CMapHolder.h"

#include "world/Services/CWorldAdapter.h"

CMapHolder* g_mapHolder = nullptr;

CMapHolder::CMapHolder() { CWorldAdapter::instance().attach(this); }

// A released map may go with the holder; the current one is only let go.
CMapHolder::~CMapHolder()
{
    CWorldAdapter::instance().detach(this);
    releasingMap.reset();
    currentMap.reset();
}
