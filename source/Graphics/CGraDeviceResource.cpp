#include "Graphics/CGraDeviceResource.h"

#include "Graphics/CGraMgrWin.h"

CGraDeviceResource::CGraDeviceResource()
{
    // The end nodes are built inside the manager, before g_graMgr points at it.
    if (g_graMgr)
        g_graMgr->addDeviceResource(this);
}

CGraDeviceResource::~CGraDeviceResource()
{
    if (g_graMgr)
        g_graMgr->removeDeviceResource(this);
}
