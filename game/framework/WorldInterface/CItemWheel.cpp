/*
 * Forwards the wheel's step, drawing and neighbour lookups to the item manager in g_worldServices,
 * which is looked up at each call because it may come and go. close is the one method that works
 * on the wheel alone.
 */
#include "framework/WorldInterface/CItemWheel.h"

#include "framework/WorldInterface/CItemMgrServices.h"
#include "framework/WorldInterface/WorldServices.h"

void CItemWheel::update()
{
    if (g_worldServices.itemMgr)
        g_worldServices.itemMgr->updateItemWheel(*this);
}

void CItemWheel::close()
{
    if (state != kIdle)
        return;
    state = kClosing;
    rotation = 0;
    frame = 0;
}

void CItemWheel::draw() const
{
    if (g_worldServices.itemMgr)
        g_worldServices.itemMgr->drawItemWheel(*this);
}

i32 CItemWheel::nextOwnedIndex() const
{
    return g_worldServices.itemMgr ? g_worldServices.itemMgr->nextOwnedIndex(*this) : selection;
}

i32 CItemWheel::previousOwnedIndex() const
{
    return g_worldServices.itemMgr ? g_worldServices.itemMgr->previousOwnedIndex(*this) : selection;
}
