/*
 * Forwards the per-frame update to the resource manager, if one exists.
 */
#include "framework/App/CResourceTask.h"

#include "framework/Resource/CResourceMgr.h"

void CResourceTask::update()
{
    if (g_resourceMgr)
        g_resourceMgr->update();
}
