#include "framework/WorldInterface/CItemWheel.h"

#include "framework/WorldInterface/CItemMgrServices.h"
#include "framework/WorldInterface/WorldServices.h"

void CItemWheel::update()
{
    if (g_worldServices.itemMgr)
        g_worldServices.itemMgr->updateItemWheel(*this);
}
